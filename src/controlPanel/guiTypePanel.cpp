/*
 * Lays out one tab's elements in side-by-side columns and passes input, update and drawing on to
 * them. addElement stacks each element under the last one in the current column. When an element
 * is wider, it widens that column and shifts every column to its right, and update then moves any
 * element whose x no longer matches its column. checkHit flips the padlock when the press lands on
 * it and marks the tab as pressed; while the tab is locked, neither checkHit nor updateGui reaches
 * the elements. render draws the box and padlock, then the elements offset by the hit area.
 */
#include "guiTypePanel.h"

#include <GL/gl.h>

#include "ofGraphics.h"
#include "ofMath.h"

// Starts with one column, so columns.back() in addColumn and columns[0] in setup always have an
// entry.
guiTypePanel::guiTypePanel() { columns.push_back(ofRectangle(10, 0, 30, 20)); }

void guiTypePanel::setup(std::string panelName) {
    name = std::move(panelName);
    // Moves the first column to the configured start; its y is where the next element goes and its
    // width grows with wider elements.
    columns[0] = ofRectangle(columnStartX, columnStartY, 50, 20);
    // The tab looks the same selected or not.
    bgColor.selected = bgColor.color;
    outlineColor.selected = outlineColor.color;
}

void guiTypePanel::addColumn(float width) {
    const ofRectangle& last = columns.back();
    // A new column starts spacingX past the right edge of the last one, back at the top; e.g. a
    // last column at x 10 with width 50 and spacing 16 gives x 76.
    columns.push_back(ofRectangle(last.x + last.width + spacingX, columnStartY, width, 20));
}

bool guiTypePanel::selectColumn(int which) {
    // Clamps into the existing columns, so 7 with five columns selects 4 and -1 selects 0; it
    // reports success every time.
    currentColumn = int(ofClamp(float(which), 0, float(columns.size() - 1)));
    return true;
}

void guiTypePanel::addElement(guiBaseObject* element) {
    // The text is refreshed first so getHeight and getWidth below already reflect the label, as
    // the toggle's width does.
    element->updateText();
    ofRectangle& column = columns[size_t(currentColumn)];
    element->setPosition(column.x, column.y);
    // whichColumn stays parallel to children; update reads it by the same index.
    whichColumn.push_back(currentColumn);
    children.push_back(element);
    // The next element in this column goes below this one plus spacingY.
    column.y += element->getHeight() + spacingY;

    float w = element->getWidth();
    // Only an element at least as wide as the column, and not marked bKeepColumnWidth, widens it;
    // the growth is added to every later column's x, e.g. a 70-wide element in a 50-wide column
    // moves each later column right by 20.
    if (w >= column.width && !element->bKeepColumnWidth) {
        float d = w - column.width;
        column.width = w;
        for (size_t i = size_t(currentColumn) + 1; i < columns.size(); i++) columns[i].x += d;
    }
}

void guiTypePanel::update() {
    updateText();
    // The padlock sits near the right edge: with spacingX 16 it starts 29 units left of it, 5
    // below the top, 16 square.
    lockRect.set(boundingBox.width - (10 + spacingX + 3), spacingY - 3, 16, 16);
    for (guiBaseObject* element : children) element->update();
    // Elements placed before a column shifted keep their old x; this pass moves both their box and
    // their hit area by the difference so they follow their column.
    for (size_t i = 0; i < children.size(); i++) {
        guiBaseObject* element = children[i];
        float columnX = columns[size_t(whichColumn[i])].x;
        if (element->boundingBox.x != columnX) {
            float d = columnX - element->boundingBox.x;
            element->boundingBox.x += d;
            element->hitArea.x += d;
        }
    }
}

bool guiTypePanel::checkHit(float x, float y, bool isRelative) {
    if (readOnly) return false;
    if (!isInsideHitArea(x, y)) return false;
    // state 1 marks the tab as pressed; updateGui does nothing without it.
    state = 1;

    // The padlock test uses coordinates local to the box corner, the frame lockRect is kept in,
    // with strict comparisons so its edges do not count.
    float lx = x - boundingBox.x;
    float ly = y - boundingBox.y;
    if (lx > lockRect.x && lx < lockRect.x + lockRect.width && ly > lockRect.y && ly < lockRect.y + lockRect.height) {
        locked = !locked;
    }

    setSelected();
    // A locked tab takes the press without passing it to its elements.
    if (locked) return true;
    for (guiBaseObject* element : children) {
        // Elements get coordinates relative to the hit area; the first one that reports a hit ends
        // the search.
        if (element->checkHit(x - hitArea.x, y - hitArea.y, isRelative)) break;
    }
    return true;
}

void guiTypePanel::updateGui(float x, float y, bool firstHit, bool isRelative) {
    if (state != 1) return;
    // Absolute positions become relative to the hit area; relative ones are movement deltas and
    // pass on unchanged.
    if (!isRelative) {
        x -= hitArea.x;
        y -= hitArea.y;
    }
    if (locked) return;
    for (guiBaseObject* element : children) element->updateGui(x, y, firstHit, isRelative);
}

void guiTypePanel::render() {
    ofPushStyle();
    ofPushMatrix();
    ofTranslate(boundingBox.x, boundingBox.y);

    ofFill();
    glColor4fv(bgColor.getColorF().data());
    ofRect(0, 0, boundingBox.width, boundingBox.height);
    ofNoFill();
    glColor4fv(outlineColor.getColorF().data());
    ofRect(0, 0, boundingBox.width, boundingBox.height);

    if (locked) {
        drawLocked();
    } else {
        drawUnlocked();
    }
    ofPopMatrix();

    ofPushMatrix();
    // Elements are positioned relative to the hit area, so the matrix moves there.
    ofTranslate(hitArea.x, hitArea.y);
    // The first-added element ends up on top.
    for (size_t i = children.size(); i-- > 0;) children[i]->render();
    ofPopMatrix();
    ofPopStyle();
}

void guiTypePanel::drawLocked() { drawPadlock(true); }

void guiTypePanel::drawUnlocked() { drawPadlock(false); }

void guiTypePanel::drawPadlock(bool isLocked) {
    ofPushMatrix();
    ofFill();
    ofTranslate(lockRect.x, lockRect.y);

    // Background square is red when locked, black otherwise; the inner ellipse below reuses that
    // colour to hollow out the ring.
    if (isLocked) {
        ofSetColor(200, 0, 0);
    } else {
        ofSetColor(0, 0, 0);
    }
    ofRect(0, 0, lockRect.width, lockRect.height);
    ofTranslate(3, 3);

    // The shackle: a ring, which the gap opens on its left while unlocked.
    float ringY = isLocked ? 5 : 4;
    float innerY = isLocked ? 5 : 4.4f;
    ofSetColor(255, 255, 255);
    ofEllipse(5, ringY, 8, 9);
    if (isLocked) {
        ofSetColor(200, 0, 0);
    } else {
        ofSetColor(0, 0, 0);
    }
    ofEllipse(5, innerY, 4.8f, 5.4f);

    ofSetColor(255, 255, 255);
    // The white body covers the lower half of the ring.
    ofRect(0, 5, 10, 5);
    if (!isLocked) {
        ofSetColor(0, 0, 0);
        ofRect(0, 2.5f, 3.5f, 2.5f);
    }
    ofPopMatrix();
}
