/*
 * Stores each number of an element with its integer and boolean views, its range and its position
 * in that range, in parallel vectors indexed by the same which. addValue appends one entry. The
 * setters keep the views and the fraction in step with valueF and raise the changed flag when the
 * float moves. Getters read 0 for an index past the end.
 */
#include "guiValue.h"

#include <cmath>

namespace {
// Adding 0 turns the -0 of a negative fraction into 0, so the int text never reads "-0".
float truncated(float v) { return std::trunc(v) + 0.0f; }
// Any non-zero value, negative ones too, counts as 1.
float asBool(float v) { return v != 0 ? 1.0f : 0.0f; }
float entry(const std::vector<float>& values, unsigned int which) {
    return which < values.size() ? values[which] : 0.0f;
}
}  // namespace

void guiValue::addValue(float value, float minValue, float maxValue) {
    float range = maxValue - minValue;
    valueF.push_back(value);
    // The integer view truncates toward zero: 2.7 gives 2 and -2.7 gives -2.
    valueI.push_back(truncated(value));
    valueB.push_back(asBool(value));
    min.push_back(minValue);
    max.push_back(maxValue);
    // An empty range has no position; 0 keeps the percentage finite.
    pct.push_back(range != 0 ? (value - minValue) / range : 0.0f);
    // A new entry starts out as changed.
    changed.push_back(true);
}

bool guiValue::canSet(unsigned int which) const {
    if (which >= valueF.size()) return false;
    // With min equal to max no fraction can be formed, so the value stays at what addValue stored.
    return max[which] - min[which] != 0;
}

void guiValue::storeDerived(unsigned int which) {
    valueI[which] = truncated(valueF[which]);
    valueB[which] = asBool(valueF[which]);
}

bool guiValue::setValue(float value, unsigned int which) {
    if (!canSet(which) || !std::isfinite(value)) return false;
    // Out-of-range input is pinned to the nearer bound: with a range of 0 to 10, 12 becomes 10.
    if (value < min[which]) {
        value = min[which];
    } else if (value > max[which]) {
        value = max[which];
    }
    // Only a real change raises the flag; nothing in this class lowers it.
    if (value != valueF[which]) changed[which] = true;
    valueF[which] = value;
    storeDerived(which);
    // The fraction comes from the clamped value: 10 in a range of 0 to 20 gives 0.5.
    pct[which] = (value - min[which]) / (max[which] - min[which]);
    return true;
}

bool guiValue::setValueAsPct(float percent, unsigned int which) {
    if (!canSet(which) || !std::isfinite(percent)) return false;
    if (percent < 0) {
        percent = 0;
    } else if (percent > 1) {
        percent = 1;
    }
    pct[which] = percent;
    float old = valueF[which];
    // Linear map back to a value: 0.25 of a range from 2 to 6 gives 4 * 0.25 + 2 = 3.
    valueF[which] = (max[which] - min[which]) * percent + min[which];
    storeDerived(which);
    if (valueF[which] != old) changed[which] = true;
    return true;
}

float guiValue::getValueF(unsigned int which) const { return entry(valueF, which); }
float guiValue::getValueI(unsigned int which) const { return entry(valueI, which); }
float guiValue::getValueB(unsigned int which) const { return entry(valueB, which); }
float guiValue::getMin(unsigned int which) const { return entry(min, which); }
float guiValue::getMax(unsigned int which) const { return entry(max, which); }
float guiValue::getPct(unsigned int which) const { return entry(pct, which); }

int guiValue::getNumValues() const { return int(valueF.size()); }

bool guiValue::hasValueChanged(unsigned int which) const {
    return which < changed.size() && changed[which];
}
