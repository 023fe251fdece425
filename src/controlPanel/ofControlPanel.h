#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guiBaseObject.h"
#include "guiStatVarPointer.h"
#include "guiTypeChartPlotter.h"
#include "guiTypeDrawable.h"
#include "guiTypePanel.h"
#include "guiTypeSlider.h"
#include "guiTypeToggle.h"
#include "ofBaseTypes.h"
#include "ofEvents.h"
#include "ofRectangle.h"
#include "ofTrueTypeFont.h"
#include "ofVec3f.h"
#include "ofxXmlSettings.h"
#include "xmlAssociation.h"

// The top-level panel: title bar, minimise, save and restore buttons, a row of tabs and the selected
// tab's content. It creates and owns every element, keeps the values by XML name and the settings
// file, and takes the mouse and keys from the application-wide events.
class ofControlPanel : public guiBaseObject {
public:
    ofTrueTypeFont panelFont;
    std::vector<xmlAssociation> xmlAssociations;
    std::vector<guiBaseObject*> ownedElements;  // every element created here, tabs included
    std::vector<guiTypePanel*> panels;
    std::vector<ofRectangle> tabRects;
    ofxXmlSettings settingsXml;
    std::string settingsFile;
    std::string settingsDir;
    // The settings file failed to parse at its last load: the next save keeps it as
    // "<file>.bad" before it writes over it.
    bool bSettingsFileUnparsed = false;
    ofRectangle titleBarRect;
    ofRectangle minimizeRect;
    ofRectangle saveRect;
    ofRectangle restoreRect;
    bool bHidden = false;
    bool bSettingsButtonsOn = true;
    bool bFontLoaded = false;
    bool bMinimized = false;
    bool bSavePressed = false;
    bool bTimestampedSave = false;
    bool bRestorePressed = false;
    bool bDraggable = true;
    bool bShowSaveRestore = false;
    int32_t selectedPanel = 0;
    int32_t addPanelIndex = 0;
    ofVec3f prevMouse;
    int32_t lastFrameDrawn = 0;
    bool bElementsKeepColumnWidth = false;
    ofVec3f dragOffset;
    bool bDragging = false;
    std::string timestampPrefix;

    static float borderWidth;
    static float topSpacing;
    static float tabWidth;
    static float tabHeight;
    static std::vector<ofControlPanel*> globalPanelList;

    ofControlPanel();
    ~ofControlPanel() override;
    ofControlPanel(const ofControlPanel&) = delete;
    ofControlPanel& operator=(const ofControlPanel&) = delete;

    void setup(std::string panelName, float x, float y, float width, float height, bool showSaveRestore,
               bool lockFirstPanel);
    void loadFont(std::string fontName, int fontsize);

    guiTypePanel* addPanel(std::string panelName, int numColumns, bool locked);
    guiTypeSlider* addSlider(std::string sliderName, std::string sliderXmlName, float value, float min, float max,
                             bool isInt);
    guiTypeToggle* addToggle(std::string toggleName, std::string toggleXmlName, bool value);
    guiTypeDrawable* addDrawableRect(std::string viewName, ofBaseDraws* drawablePtr, int drawW, int drawH);
    guiTypeChartPlotter* addChartPlotter(std::string chartName, guiStatVarPointer varPtr, float width, float height,
                                         int maxHistory, float minValY, float maxValY);
    guiBaseObject* addGuiBaseObject(guiBaseObject* element, int numValues);

    void setWhichPanel(int whichPanel);
    void setWhichColumn(int column);
    void setSelectedPanel(int whichPanel);
    int getSelectedPanel();

    // The value registry; lookups answer with the first entry of the name.
    void addXmlAssociation(guiBaseObject* element, std::string xmlName, int numValues);
    float getValueF(std::string xmlName, int which = 0);
    int getValueI(std::string xmlName, int which = 0);
    bool getValueB(std::string xmlName, int which = 0);

    // The settings file.
    using guiBaseObject::saveSettings;
    void saveSettings() override;
    void loadSettings(std::string filename) override;
    void reloadSettings() override;

    void update() override;
    void updateBoundingBox() override;
    void draw();

    // Input, also reachable without the listeners.
    bool mousePressed(float x, float y, int button);
    bool mouseDragged(float x, float y, int button);
    bool keyPressed(int key) override;
    void keyReleased(int key) override;

    // Listeners on the application-wide events, registered by setup.
    void mousePressed(ofMouseEventArgs& event);
    void mouseReleased(ofMouseEventArgs& event);
    void mouseDragged(ofMouseEventArgs& event);
    void keyPressed(ofKeyEventArgs& event);
    void keyReleased(ofKeyEventArgs& event);

private:
    bool validPanelIndex(int index) const;
    const xmlAssociation* findAssociation(const std::string& xmlName, int which) const;
    void applySettings();
    void noteSettingsLoad(bool loaded);
    bool keepUnparsedSettingsFile();
    bool drawnRecently() const;
    bool insidePanelArea(float x, float y) const;
    void drawButton(const ofRectangle& rect, bool pressed, const std::string& label);
    void addListeners();
    void removeListeners();
};

// The application's panel, through which the tracking reads its tuning values; the application defines it.
extern ofControlPanel* guiPtr;
