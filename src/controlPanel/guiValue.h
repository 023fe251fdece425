#pragma once

#include <vector>

// The numeric values of one element, each with its own range, kept as parallel arrays.
class guiValue {
public:
    std::vector<float> valueF;
    std::vector<float> valueI;
    std::vector<float> valueB;
    std::vector<float> min;
    std::vector<float> max;
    std::vector<float> pct;
    std::vector<bool> changed;

    void addValue(float value, float minValue, float maxValue);

    // Both setters refuse an index past the end, an empty range and a value that is not finite.
    bool setValue(float value, unsigned int which);
    bool setValueAsPct(float percent, unsigned int which);

    float getValueF(unsigned int which) const;
    float getValueI(unsigned int which) const;
    float getValueB(unsigned int which) const;
    float getMin(unsigned int which) const;
    float getMax(unsigned int which) const;
    float getPct(unsigned int which) const;

    int getNumValues() const;
    bool hasValueChanged(unsigned int which) const;

private:
    bool canSet(unsigned int which) const;
    void storeDerived(unsigned int which);
};
