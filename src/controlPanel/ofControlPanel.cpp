/*
 * A window-level control panel: a title bar with minimize, save and restore buttons above a row of
 * tabs, each tab a guiTypePanel of elements. setup registers mouse and key listeners and creates
 * the first tab. The add functions then create elements, place them on the tab chosen by
 * setWhichPanel and, for elements with values, record their xmlName in a registry used by the
 * getValue functions and the settings file. update computes the title bar, button and tab
 * rectangles that draw and the mouse handlers read. Window events are ignored unless draw ran
 * within a frame, and the panel deletes every element it created.
 */
#include "ofControlPanel.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

// These statics are shared by every panel; update rewrites topSpacing from the title bar height,
// so one panel's font affects the layout of all.
float ofControlPanel::borderWidth = 5;
float ofControlPanel::topSpacing = 15;
float ofControlPanel::tabWidth = 35;
float ofControlPanel::tabHeight = 10;
// Made before, and so destroyed after, the statics of other files without a priority: a panel
// with static storage elsewhere would otherwise append itself to a list not yet made.
std::vector<ofControlPanel*> ofControlPanel::globalPanelList __attribute__((init_priority(101)));

namespace {
// Destroyed just before the panel list (statics of one file die in reverse order), so a panel that
// outlives the list at program exit leaves it alone.
bool panelListGone = false;
struct panelListGuard {
    ~panelListGuard() { panelListGone = true; }
} guardPanelList;

// Used by saveSettings when no file name was ever loaded.
const char* defaultSettingsFile = "controlPanelSettings.xml";

// Edges count as inside here, unlike the strict padlock test in guiTypePanel.
bool insideInclusive(const ofRectangle& r, float x, float y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// Key for value which of an element, e.g. xmlName "speed" and which 1 give "speed:val_1".
std::string valueKey(const std::string& xmlName, int which) { return xmlName + ":val_" + std::to_string(which); }

// Keeps a number read from the file representable as a float; the element then clamps it into range.
float toFiniteFloat(double v) {
    // NaN and infinities fall back to 0; e.g. 1e300 becomes FLT_MAX.
    if (!std::isfinite(v)) return 0;
    return float(std::clamp(v, double(-FLT_MAX), double(FLT_MAX)));
}

// Local date and time, each field read from the clock in turn, seconds first.
std::string timestampName() {
    int seconds = ofGetSeconds();
    int minutes = ofGetMinutes();
    int hours = ofGetHours();
    int day = ofGetDay();
    int month = ofGetMonth();
    int year = ofGetYear();
    // Fields are not zero-padded, so 5 minutes and 3 seconds end the name in "-5-3".
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + "-" +
           std::to_string(hours) + "-" + std::to_string(minutes) + "-" + std::to_string(seconds);
}

void setColor(const std::array<float, 4>& color) { glColor4fv(color.data()); }
}  // namespace

// Each panel joins the global list on construction and leaves it in the destructor.
ofControlPanel::ofControlPanel() { globalPanelList.push_back(this); }

ofControlPanel::~ofControlPanel() {
    // Listeners go first, so no event handler runs while the elements are being deleted.
    removeListeners();
    // Tabs are deleted here too, since addPanel records them in ownedElements.
    for (guiBaseObject* element : ownedElements) delete element;
    ownedElements.clear();
    if (!panelListGone) {
        auto own = std::find(globalPanelList.begin(), globalPanelList.end(), this);
        if (own != globalPanelList.end()) globalPanelList.erase(own);
    }
}

void ofControlPanel::addListeners() {
    ofAddListener(ofEvents().mousePressed, this, &ofControlPanel::mousePressed);
    ofAddListener(ofEvents().mouseReleased, this, &ofControlPanel::mouseReleased);
    ofAddListener(ofEvents().mouseDragged, this, &ofControlPanel::mouseDragged);
    ofAddListener(ofEvents().keyPressed, this, &ofControlPanel::keyPressed);
    ofAddListener(ofEvents().keyReleased, this, &ofControlPanel::keyReleased);
}

void ofControlPanel::removeListeners() {
    ofRemoveListener(ofEvents().mousePressed, this, &ofControlPanel::mousePressed);
    ofRemoveListener(ofEvents().mouseReleased, this, &ofControlPanel::mouseReleased);
    ofRemoveListener(ofEvents().mouseDragged, this, &ofControlPanel::mouseDragged);
    ofRemoveListener(ofEvents().keyPressed, this, &ofControlPanel::keyPressed);
    ofRemoveListener(ofEvents().keyReleased, this, &ofControlPanel::keyReleased);
}

// ---- Building ----

void ofControlPanel::setup(std::string panelName, float x, float y, float width, float height, bool showSaveRestore,
                           bool lockFirstPanel) {
    bShowSaveRestore = showSaveRestore;
    name = panelName;
    setPosition(x, y);
    setDimensions(width, height);
    setShowText(true);
    fgColor = gFgColor;
    outlineColor = gOutlineColor;
    bgColor = gBgColor;
    textColor = gTextColor;
    // Only a setup call on a panel without tabs creates one: five columns, named after the panel.
    if (panels.empty()) addPanel(panelName, 5, lockFirstPanel);
    // From here on the panel receives mouse and key events; the destructor removes them.
    addListeners();
}

void ofControlPanel::loadFont(std::string fontName, int fontsize) {
    panelFont.loadFont(fontName, fontsize, true, false, false, 0.3f, 0);
    displayText.setFont(&panelFont);
    if (!panelFont.isLoaded()) {
        std::cout << "ahhhhhh why does my font no work!" << std::endl;
        return;
    }
    std::cout << "font loaded okay!" << std::endl;
    // bFontLoaded makes later add calls pass the font to each new element; elements made earlier
    // get it in the loop below.
    bFontLoaded = true;
    for (guiBaseObject* element : ownedElements) element->setFont(&panelFont);
}

guiTypePanel* ofControlPanel::addPanel(std::string panelName, int numColumns, bool locked) {
    guiTypePanel* panel = new guiTypePanel();
    panel->setup(panelName);
    // Tabs sit borderWidth in and topSpacing down, narrower by a border on each side and shorter
    // by three topSpacings, e.g. width 300 gives 290.
    panel->setPosition(borderWidth, topSpacing);
    panel->setDimensions(boundingBox.width - borderWidth * 2, boundingBox.height - topSpacing * 3);
    if (locked) {
        panel->lock();
    } else {
        panel->unlock();
    }
    // Column 0 already exists, so numColumns 5 adds four columns 30 wide.
    for (int i = 1; i < numColumns; i++) panel->addColumn(30);
    panels.push_back(panel);
    // tabRects stays parallel to panels; update sets each rectangle.
    tabRects.push_back(ofRectangle());
    ownedElements.push_back(panel);
    if (bFontLoaded) panel->setFont(&panelFont);
    return panel;
}

bool ofControlPanel::validPanelIndex(int index) const { return index >= 0 && index < int(panels.size()); }

guiTypeSlider* ofControlPanel::addSlider(std::string sliderName, std::string sliderXmlName, float value, float min,
                                         float max, bool isInt) {
    // Without a valid target tab nothing is created and null is returned.
    if (!validPanelIndex(addPanelIndex)) return nullptr;
    guiTypeSlider* slider = new guiTypeSlider();
    slider->setup(sliderName, sliderXmlName, value, min, max);
    if (isInt) {
        slider->setTypeInt();
    } else {
        slider->setTypeFloat();
    }
    // One value, registered under the slider's xmlName.
    addGuiBaseObject(slider, 1);
    return slider;
}

guiTypeToggle* ofControlPanel::addToggle(std::string toggleName, std::string toggleXmlName, bool value) {
    if (!validPanelIndex(addPanelIndex)) return nullptr;
    guiTypeToggle* toggle = new guiTypeToggle();
    toggle->setup(toggleName, toggleXmlName, value);
    addGuiBaseObject(toggle, 1);
    return toggle;
}

guiTypeDrawable* ofControlPanel::addDrawableRect(std::string viewName, ofBaseDraws* drawablePtr, int drawW,
                                                 int drawH) {
    if (!validPanelIndex(addPanelIndex)) return nullptr;
    guiTypeDrawable* view = new guiTypeDrawable();
    view->setup(viewName, drawablePtr, float(drawW), float(drawH));
    // 0 values, so the element is neither registered nor saved.
    addGuiBaseObject(view, 0);
    return view;
}

guiTypeChartPlotter* ofControlPanel::addChartPlotter(std::string chartName, guiStatVarPointer varPtr, float width,
                                                     float height, int maxHistory, float minValY, float maxValY) {
    if (!validPanelIndex(addPanelIndex)) return nullptr;
    guiTypeChartPlotter* chart = new guiTypeChartPlotter();
    chart->name = chartName;
    chart->hitArea.width = width;
    chart->hitArea.height = height;
    chart->min = minValY;
    chart->max = maxValY;
    chart->var = varPtr;
    chart->historyLength = maxHistory;
    addGuiBaseObject(chart, 0);
    return chart;
}

// Registers the values, takes ownership and places the element in the selected column of the
// target tab; an element whose xmlName is already registered is still added, only left out of the
// registry.
guiBaseObject* ofControlPanel::addGuiBaseObject(guiBaseObject* element, int numValues) {
    if (!validPanelIndex(addPanelIndex)) return nullptr;
    element->bKeepColumnWidth = bElementsKeepColumnWidth;
    if (numValues > 0) addXmlAssociation(element, element->xmlName, numValues);
    ownedElements.push_back(element);
    if (bFontLoaded) element->setFont(&panelFont);
    panels[size_t(addPanelIndex)]->addElement(element);
    return element;
}

void ofControlPanel::setWhichPanel(int whichPanel) {
    if (!validPanelIndex(whichPanel)) return;
    addPanelIndex = whichPanel;
    // Switching the target tab starts again at its column 0.
    panels[size_t(addPanelIndex)]->selectColumn(0);
}

void ofControlPanel::setWhichColumn(int column) {
    if (!validPanelIndex(addPanelIndex)) return;
    panels[size_t(addPanelIndex)]->selectColumn(column);
}

void ofControlPanel::setSelectedPanel(int whichPanel) {
    // An index out of range leaves the selection as it was.
    if (validPanelIndex(whichPanel)) selectedPanel = whichPanel;
}

int ofControlPanel::getSelectedPanel() { return selectedPanel; }

// ---- Value registry ----

void ofControlPanel::addXmlAssociation(guiBaseObject* element, std::string xmlName, int numValues) {
    // The first association with a name wins; later ones are refused with an error.
    for (const xmlAssociation& entry : xmlAssociations) {
        if (entry.xmlName == xmlName) {
            ofLog(OF_LOG_ERROR, "ofControlPanel::add*: duplicate xmlName '%s', not adding\n", xmlName.c_str());
            return;
        }
    }
    xmlAssociations.push_back(xmlAssociation(element, xmlName, numValues));
}

const xmlAssociation* ofControlPanel::findAssociation(const std::string& xmlName, int which) const {
    for (const xmlAssociation& entry : xmlAssociations) {
        // A match needs a non-null element and which inside the entry's count; otherwise a warning
        // is logged and null returned.
        if (entry.element != nullptr && entry.xmlName == xmlName && which >= 0 && which < entry.numValues) {
            return &entry;
        }
    }
    ofLog(OF_LOG_WARNING, "ofControlPanel - parameter requested %s doesn't exist - returning 0", xmlName.c_str());
    return nullptr;
}

float ofControlPanel::getValueF(std::string xmlName, int which) {
    const xmlAssociation* entry = findAssociation(xmlName, which);
    return entry != nullptr ? entry->element->value.getValueF((unsigned int)which) : 0;
}

int ofControlPanel::getValueI(std::string xmlName, int which) {
    const xmlAssociation* entry = findAssociation(xmlName, which);
    // The integer view is whole already; the clamp keeps a huge value from overflowing the conversion.
    if (entry == nullptr) return 0;
    float whole = entry->element->value.getValueI((unsigned int)which);
    // 2147483520 is the largest float below 2^31, so the conversion stays in int range.
    return int(std::clamp(whole, -2147483648.0f, 2147483520.0f));
}

bool ofControlPanel::getValueB(std::string xmlName, int which) {
    const xmlAssociation* entry = findAssociation(xmlName, which);
    // A missing name reads as false.
    return entry != nullptr && entry->element->value.getValueB((unsigned int)which) != 0;
}

// ---- Settings file ----

void ofControlPanel::saveSettings() {
    // Elements save their own state first; then each registered value is written under its key
    // into the document in memory.
    for (guiBaseObject* element : ownedElements) element->saveSettings();
    for (const xmlAssociation& entry : xmlAssociations) {
        if (entry.element == nullptr) continue;
        for (int i = 0; i < entry.numValues; i++) {
            settingsXml.setValue(valueKey(entry.xmlName, i), double(entry.element->value.getValueF((unsigned int)i)), 0);
        }
    }
    if (bTimestampedSave) {
        std::string copyName = settingsDir + timestampPrefix + timestampName() + ".xml";
        if (!settingsXml.saveFile(copyName)) {
            ofLog(OF_LOG_ERROR, "ofControlPanel::saveSettings - could not save %s", copyName.c_str());
        }
    }
    // With no file loaded, the default name is used.
    if (settingsFile.empty()) settingsFile = defaultSettingsFile;
    bool safeToWrite = !bSettingsFileUnparsed || keepUnparsedSettingsFile();
    if (safeToWrite && !settingsXml.saveFile(settingsFile)) {
        ofLog(OF_LOG_ERROR, "ofControlPanel::saveSettings - could not save %s", settingsFile.c_str());
    }
    // The save and restore buttons respond only once a save or load has set this.
    bSettingsButtonsOn = true;
}

void ofControlPanel::loadSettings(std::string filename) {
    for (guiBaseObject* element : ownedElements) element->loadSettings(filename);
    settingsFile = filename;
    size_t lastSlash = filename.rfind('/');
    // settingsDir keeps the path up to and including the last slash: "cfg/a.xml" gives "cfg/",
    // while a name with no slash, or with its only slash first, gives an empty one.
    settingsDir = (lastSlash == std::string::npos || lastSlash == 0) ? "" : filename.substr(0, lastSlash + 1);

    bool loaded = settingsXml.loadFile(filename);
    // Records whether a file exists but failed to parse; saveSettings checks that before writing
    // over it.
    noteSettingsLoad(loaded);
    bSettingsButtonsOn = true;
    if (bSettingsFileUnparsed) {
        // One that is there but unreadable is worth a word, and its values are not taken.
        ofLog(OF_LOG_ERROR, "ofControlPanel::loadSettings - could not parse %s, keeping the current values",
              filename.c_str());
        return;
    }
    // A missing file is the first start: the document keeps what it held and the elements still announce
    // their values.
    applySettings();
}

void ofControlPanel::reloadSettings() {
    for (guiBaseObject* element : ownedElements) element->reloadSettings();
    // Without a file name there is nothing to reread.
    if (settingsFile.empty()) return;
    bool loaded = settingsXml.loadFile(settingsFile);
    noteSettingsLoad(loaded);
    // A failed reload leaves every value as it was.
    if (!loaded) {
        ofLog(OF_LOG_ERROR, "Could not load %s.", settingsFile.c_str());
        return;
    }
    bSettingsButtonsOn = true;
    applySettings();
}

// A missing file, or a node that is not a regular file, holds nothing to keep.
void ofControlPanel::noteSettingsLoad(bool loaded) {
    std::error_code ec;
    // Unparsed means the load failed yet a regular file is at the path; the error_code form keeps
    // a filesystem error from throwing.
    bSettingsFileUnparsed = !loaded && std::filesystem::is_regular_file(ofToDataPath(settingsFile), ec);
}

// Sets the file that did not parse aside, replacing an older copy, so that the save cannot
// destroy what may be hand-edited work. When it cannot be set aside, nothing is saved over it.
bool ofControlPanel::keepUnparsedSettingsFile() {
    std::string kept = settingsFile + ".bad";
    if (std::rename(ofToDataPath(settingsFile).c_str(), ofToDataPath(kept).c_str()) != 0) {
        ofLog(OF_LOG_ERROR, "ofControlPanel::saveSettings - could not keep %s, which did not parse, as %s; not saving",
              settingsFile.c_str(), kept.c_str());
        return false;
    }
    ofLog(OF_LOG_ERROR, "ofControlPanel::saveSettings - %s did not parse; kept it as %s", settingsFile.c_str(),
          kept.c_str());
    // The file has been moved, so the next save writes freely.
    bSettingsFileUnparsed = false;
    return true;
}

void ofControlPanel::applySettings() {
    for (const xmlAssociation& entry : xmlAssociations) {
        guiBaseObject* element = entry.element;
        if (element == nullptr) continue;
        for (int i = 0; i < entry.numValues; i++) {
            double current = element->value.getValueF((unsigned int)i);
            // A key missing from the document returns the current value, so that value stays.
            double v = settingsXml.getValue(valueKey(entry.xmlName, i), current, 0);
            element->setValue(toFiniteFloat(v), i);
        }
        // updateValue runs once per element after all its values, so sliders and toggles notify
        // listeners even when nothing changed.
        element->updateValue();
    }
}

// ---- Layout and drawing ----

void ofControlPanel::update() {
    guiBaseObject::update();
    if (panels.empty()) return;

    // The title text is the selected tab's name; the widths measured below depend on it.
    displayText.setText(validPanelIndex(selectedPanel) ? panels[size_t(selectedPanel)]->name : "no panel");

    float x = boundingBox.x;
    float y = boundingBox.y;
    float w = boundingBox.width;
    float lineHeight = displayText.getTextSingleLineHeight();
    double barHeight = 1.2 * double(lineHeight);
    // The title bar is 1.2 lines tall but at least 20: a 14-unit line gives 20, a 20-unit line
    // gives 24.
    float titleBarHeight = barHeight >= 20 ? float(barHeight) : 20;

    titleBarRect.set(x, y, w, titleBarHeight);
    // The minimize box is 20 by 10, 4 in from the top right corner.
    minimizeRect.set(x + w - 24, y + 4, 20, 10);

    if (bShowSaveRestore) {
        float buttonHeight = lineHeight < 12 ? 12 : lineHeight;
        float saveWidth = std::max(displayText.getTextWidth("save") + 8, 40.0f);
        // Save sits 20 right of the title text; each button is its label width plus 8, at least 40
        // and 60 wide respectively, and at least 12 tall.
        saveRect.set(x + displayText.getTextWidth() + 20, y + 4, saveWidth, buttonHeight);
        float restoreWidth = std::max(displayText.getTextWidth("restore") + 8, 60.0f);
        restoreRect.set(saveRect.x + saveRect.width + 15, y + 4, restoreWidth, buttonHeight);
    } else {
        saveRect.set(x, y, 0, 0);
        restoreRect.set(x, y, 0, 0);
    }

    // Written into the shared static; it is never below 20.
    topSpacing = std::max(20.0f, titleBarRect.height);

    for (size_t i = 0; i < panels.size(); i++) {
        panels[i]->update();
        // Tabs sit side by side, tabWidth apart, with their bottom edge 15 below the hit area's
        // top.
        tabRects[i].set(hitArea.x + float(i) * tabWidth + borderWidth, hitArea.y + 15 - tabHeight, tabWidth,
                        tabHeight);
    }
}

void ofControlPanel::updateBoundingBox() {
    if (bShowText) {
        float textHeight = displayText.getTextHeight();
        float textWidth = displayText.getTextWidth();
        // With text, the hit area starts topSpacing below the box's top, and the box grows by the
        // text height and titleSpacing.
        hitArea.y = boundingBox.y + topSpacing;
        boundingBox.height = hitArea.height + textHeight + titleSpacing;
        boundingBox.width = hitArea.width > textWidth ? hitArea.width : textWidth;
    } else {
        hitArea.y = boundingBox.y;
        boundingBox.height = hitArea.height;
        boundingBox.width = hitArea.width;
    }
}

void ofControlPanel::drawButton(const ofRectangle& rect, bool pressed, const std::string& label) {
    ofPushStyle();
    ofFill();
    // A pressed button uses the selected foreground colour.
    setColor(pressed ? fgColor.getSelectedColorF() : fgColor.getColorF());
    ofRect(rect.x, rect.y, rect.width, rect.height);
    ofSetColor(255, 255, 255);
    if (bFontLoaded) {
        panelFont.drawString(label, rect.x + 3, rect.y + rect.height - 4);
    } else {
        ofDrawBitmapString(label, rect.x + 3, rect.y + rect.height - 3);
    }
    ofPopStyle();
}

void ofControlPanel::draw() {
    if (bHidden) return;
    // The event handlers compare frame numbers with this to ignore input while the panel is not
    // being drawn.
    lastFrameDrawn = ofGetFrameNum();

    ofPushStyle();
    ofEnableAlphaBlending();

    // Minimized, only the title bar's height is drawn.
    float panelHeight = bMinimized ? titleBarRect.height : boundingBox.height;
    ofPushMatrix();
    ofTranslate(boundingBox.x, boundingBox.y);
    ofFill();
    setColor(bgColor.getColorF());
    ofRect(0, 0, boundingBox.width, panelHeight);
    ofNoFill();
    setColor(outlineColor.getColorF());
    ofRect(0, 0, boundingBox.width, panelHeight);
    ofLine(0, titleBarRect.height, boundingBox.width, titleBarRect.height);
    ofPopMatrix();

    ofNoFill();
    setColor(outlineColor.getColorF());
    ofRect(minimizeRect.x, minimizeRect.y, minimizeRect.width, minimizeRect.height);

    if (bShowSaveRestore) {
        drawButton(saveRect, bSavePressed, "save");
        drawButton(restoreRect, bRestorePressed, "restore");
    }

    ofPushMatrix();
    ofTranslate(2, 0);
    setColor(textColor.getColorF());
    renderText(0, 0);
    ofPopMatrix();

    if (bMinimized) {
        ofPopStyle();
        return;
    }

    // The renderer counts the scissor box from the bottom of the window.
    glEnable(GL_SCISSOR_TEST);
    int scissorX = int(boundingBox.x);
    // e.g. a window 600 high, box y 50 and height 400, topSpacing 20 give 600 - (450 - 18) = 168.
    int scissorY = int(float(ofGetHeight()) - (boundingBox.y + boundingBox.height - (topSpacing - 2)));
    int scissorW = int(boundingBox.width - borderWidth);
    int scissorH = int(boundingBox.height);
    glScissor(scissorX, scissorY, scissorW, scissorH);

    for (size_t i = 0; i < tabRects.size(); i++) {
        const ofRectangle& tab = tabRects[i];
        // Only the selected tab gets a filled background.
        if (int(i) == selectedPanel) {
            ofPushStyle();
            ofFill();
            setColor(fgColor.getSelectedColorF());
            ofRect(tab.x, tab.y, tab.width, tab.height);
            ofPopStyle();
        }
        ofNoFill();
        setColor(outlineColor.getColorF());
        ofRect(tab.x, tab.y, tab.width, tab.height);
    }

    ofPushMatrix();
    ofTranslate(hitArea.x, hitArea.y);
    // Only the selected tab's elements are drawn.
    if (validPanelIndex(selectedPanel)) panels[size_t(selectedPanel)]->render();
    ofPopMatrix();

    glDisable(GL_SCISSOR_TEST);
    ofPopStyle();
}

// ---- Input ----

bool ofControlPanel::drawnRecently() const { return std::abs(ofGetFrameNum() - lastFrameDrawn) <= 1; }

bool ofControlPanel::insidePanelArea(float x, float y) const {
    ofRectangle area = boundingBox;
    // Minimized, only the title bar counts as the panel.
    if (bMinimized) area.height = titleBarRect.height;
    return insideInclusive(area, x, y);
}

bool ofControlPanel::mousePressed(float x, float y, int button) {
    if (bHidden) return false;
    bool inside = insidePanelArea(x, y);
    bool tabHit = false;

    // Checks run in order and the first match wins: minimize, save, restore, title-bar drag, then
    // tabs; a minimized panel stops before the tabs.
    if (insideInclusive(minimizeRect, x, y)) {
        bMinimized = !bMinimized;
    } else if (bSettingsButtonsOn && insideInclusive(saveRect, x, y)) {
        saveSettings();
        bSavePressed = true;
        std::cout << "saving settings!" << std::endl;
    } else if (bSettingsButtonsOn && insideInclusive(restoreRect, x, y)) {
        std::cout << "restoring settings!" << std::endl;
        reloadSettings();
        bRestorePressed = true;
    } else if (insideInclusive(titleBarRect, x, y) && bDraggable) {
        bDragging = true;
        // dragOffset keeps the grab point fixed under the cursor while dragging.
        dragOffset.set(x - boundingBox.x, y - boundingBox.y, 0);
    } else if (bMinimized) {
        prevMouse.set(x, y, 0);
        return inside;
    } else {
        for (size_t i = 0; i < panels.size() && i < tabRects.size(); i++) {
            if (insideInclusive(tabRects[i], x, y)) {
                selectedPanel = int(i);
                tabHit = true;
                break;
            }
        }
    }

    // Unless a tab was just chosen, a press inside the box goes to the selected tab in hit-area
    // coordinates, with a non-zero button marking it as relative.
    if (!bMinimized && !tabHit && insideInclusive(boundingBox, x, y) && validPanelIndex(selectedPanel)) {
        panels[size_t(selectedPanel)]->checkHit(x - hitArea.x, y - hitArea.y, button != 0);
    }
    prevMouse.set(x, y, 0);
    return inside;
}

bool ofControlPanel::mouseDragged(float x, float y, int button) {
    if (bHidden) return false;
    if (bDragging) {
        // The top-left corner is kept at 0 or more on both axes.
        setPosition(std::max(0.0f, x - dragOffset.x), std::max(0.0f, y - dragOffset.y));
        prevMouse.set(x, y, 0);
        return true;
    }
    bool inside = insidePanelArea(x, y);
    if (!bMinimized && validPanelIndex(selectedPanel)) {
        guiTypePanel* panel = panels[size_t(selectedPanel)];
        // With a non-zero button the tab gets the motion since the last event, e.g. from x 100 to
        // 104 gives 4; otherwise the position relative to the hit area.
        if (button != 0) {
            panel->updateGui(x - prevMouse.x, y - prevMouse.y, false, true);
        } else {
            panel->updateGui(x - hitArea.x, y - hitArea.y, false, false);
        }
    }
    prevMouse.set(x, y, 0);
    return inside;
}

bool ofControlPanel::keyPressed(int key) {
    if (bHidden || bMinimized) return false;
    for (guiTypePanel* panel : panels) {
        // The first tab that handles the key ends the search.
        if (panel->keyPressed(key)) return true;
    }
    return false;
}

void ofControlPanel::keyReleased(int key) {
    for (guiTypePanel* panel : panels) panel->keyReleased(key);
}

void ofControlPanel::mousePressed(ofMouseEventArgs& event) {
    // A panel not drawn in the current or previous frame ignores this event.
    if (!drawnRecently()) return;
    mousePressed(float(event.x), float(event.y), event.button);
}

void ofControlPanel::mouseReleased(ofMouseEventArgs&) {
    // Release is not gated on drawing; it clears the drag and both button-pressed states.
    if (bHidden) return;
    for (guiTypePanel* panel : panels) panel->release();
    bDragging = false;
    bSavePressed = false;
    bRestorePressed = false;
}

void ofControlPanel::mouseDragged(ofMouseEventArgs& event) {
    if (!drawnRecently()) return;
    mouseDragged(float(event.x), float(event.y), event.button);
}

void ofControlPanel::keyPressed(ofKeyEventArgs& event) {
    if (!drawnRecently()) return;
    keyPressed(event.key);
}

void ofControlPanel::keyReleased(ofKeyEventArgs& event) {
    if (!drawnRecently()) return;
    keyReleased(event.key);
}
