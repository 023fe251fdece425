// glWindowPos is GL 1.4; its prototype needs this before the first GL header.
#define GL_GLEXT_PROTOTYPES 1
#include "ofGraphics.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofLog.h"

namespace {

// The drawing state that every call in this file shares. It lives on the main thread, and the loop
// and the application's draw both change it.
struct GraphicsState {
    ofStyle style;
    std::vector<ofStyle> styleStack;
    float background[4] = {0.78f, 0.78f, 0.78f, 1.0f};
    int circleResolution = 20;
    std::vector<float> unitCircle;  // cos, sin pairs for circleResolution points
    std::vector<ofPoint> shape;
    bool inShape = false;
};

// Never destroyed: the main thread may still draw while another thread ends the process.
GraphicsState& G() {
    static GraphicsState* state = new GraphicsState;
    return *state;
}

// The table is rebuilt lazily whenever its size no longer equals 2 * circleResolution. Example:
// resolution 4 gives angles 0, 90, 180 and 270 degrees, so the pairs are (1,0), (0,1), (-1,0),
// (0,-1), up to float rounding.
const std::vector<float>& unitCircle() {
    GraphicsState& g = G();
    if (g.unitCircle.size() != static_cast<size_t>(2 * g.circleResolution)) {
        g.unitCircle.resize(2 * g.circleResolution);
        for (int i = 0; i < g.circleResolution; ++i) {
            double angle = 2.0 * M_PI * i / g.circleResolution;
            g.unitCircle[2 * i] = static_cast<float>(std::cos(angle));
            g.unitCircle[2 * i + 1] = static_cast<float>(std::sin(angle));
        }
    }
    return g.unitCircle;
}

// Components are clamped only on their way to GL. The style keeps them as given, so after
// ofSetColor(300, 0, 0) ofGetStyle reports 300 while GL draws 255.
void applyColor() {
    const ofStyle& s = G().style;
    glColor4ub(static_cast<GLubyte>(std::clamp(s.r, 0, 255)), static_cast<GLubyte>(std::clamp(s.g, 0, 255)),
               static_cast<GLubyte>(std::clamp(s.b, 0, 255)), static_cast<GLubyte>(std::clamp(s.a, 0, 255)));
}

// Source-over blending: result = source * alpha + destination * (1 - alpha).
void applyBlending() {
    if (G().style.bBlending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// GLU's tessellator fills concave outlines; new vertices at crossings live until the shape ends.
std::deque<std::vector<GLdouble>>& combinedVertices() {
    static auto* vertices = new std::deque<std::vector<GLdouble>>;
    return *vertices;
}

// The tessellator hands the returned pointer back to tessVertex as a vertex, so it must stay valid
// until the polygon ends. Pushing at the back of a deque leaves earlier elements where they are.
void GLAPIENTRY tessCombine(GLdouble coords[3], void* /*data*/[4], GLfloat /*weight*/[4], void** out) {
    combinedVertices().push_back({coords[0], coords[1], coords[2]});
    *out = combinedVertices().back().data();
}

void GLAPIENTRY tessVertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }
void GLAPIENTRY tessBegin(GLenum mode) { glBegin(mode); }
void GLAPIENTRY tessEnd() { glEnd(); }

// Fewer than three points enclose no area, so nothing is drawn.
void fillPolygon(const std::vector<ofPoint>& points) {
    if (points.size() < 3) return;
    // gluTessVertex takes doubles. This array must outlive gluTessEndPolygon, because its pointers
    // come back as vertex data.
    std::vector<GLdouble> coords;
    coords.reserve(points.size() * 3);
    for (const ofPoint& p : points) {
        coords.push_back(p.x);
        coords.push_back(p.y);
        coords.push_back(p.z);
    }
    GLUtesselator* tess = gluNewTess();
    if (!tess) return;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(tessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(tessVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(tessEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(tessCombine));
    // With the normal fixed to +z, the tessellator does not have to work one out from the points.
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    // Each point's data is its own coordinates, which tessVertex passes to glVertex3dv.
    for (size_t i = 0; i < points.size(); ++i) gluTessVertex(tess, &coords[3 * i], &coords[3 * i]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    // Cleared only after the tessellator is deleted, when nothing can point into it any more.
    combinedVertices().clear();
}

}  // namespace

// The top and bottom passed to glOrtho are h and 0, which flips y: (0, 0) maps to the top-left
// pixel and (w, h) to the bottom-right.
void ofSetupScreen() {
    int w = ofAppGlutWindow::getWidth();
    int h = ofAppGlutWindow::getHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Stored as 0 to 1. For example, ofBackground(255, 128, 0) stores 1, about 0.502, 0, and alpha 1.
void ofBackground(int r, int g, int b, int a) {
    float* bg = G().background;
    bg[0] = std::clamp(r, 0, 255) / 255.0f;
    bg[1] = std::clamp(g, 0, 255) / 255.0f;
    bg[2] = std::clamp(b, 0, 255) / 255.0f;
    bg[3] = std::clamp(a, 0, 255) / 255.0f;
    // Clearing needs a GL context. Before the window opens, only the colour is stored, for the
    // loop's clear.
    if (ofAppGlutWindow::isOpen()) {
        glClearColor(bg[0], bg[1], bg[2], bg[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void ofBackground(int grey) { ofBackground(grey, grey, grey, 255); }

// The pointer is into the shared state, so writing through it changes the colour the loop clears
// to.
float* ofBgColorPtr() { return G().background; }

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }

// GL's current colour is set at once, so the next glBegin uses it, and it replaces any colour set
// directly with glColor.
void ofSetColor(int r, int g, int b, int a) {
    ofStyle& s = G().style;
    s.r = r;
    s.g = g;
    s.b = b;
    s.a = a;
    applyColor();
}

void ofSetColor(int grey) { ofSetColor(grey, grey, grey, 255); }

void ofFill() { G().style.bFill = true; }
void ofNoFill() { G().style.bFill = false; }
bool ofGetFill() { return G().style.bFill; }

// Unlike fill and rect mode, the width is sent to GL at once as well as kept in the style.
void ofSetLineWidth(float width) {
    G().style.lineWidth = width;
    glLineWidth(width);
}

void ofSetRectMode(ofRectMode mode) { G().style.rectMode = mode; }
ofRectMode ofGetRectMode() { return G().style.rectMode; }

// Values under 3 become 3. The circle table is rebuilt by the next ellipse, not here.
void ofSetCircleResolution(int resolution) { G().circleResolution = std::max(3, resolution); }
int ofGetCircleResolution() { return G().circleResolution; }

void ofEnableAlphaBlending() {
    G().style.bBlending = true;
    applyBlending();
}

void ofDisableAlphaBlending() {
    G().style.bBlending = false;
    applyBlending();
}

void ofPushStyle() { G().styleStack.push_back(G().style); }

// A pop with nothing pushed logs a warning and leaves the current style unchanged.
void ofPopStyle() {
    GraphicsState& g = G();
    if (g.styleStack.empty()) {
        ofLog(OF_LOG_WARNING, "ofPopStyle: no style was pushed");
        return;
    }
    ofStyle saved = g.styleStack.back();
    g.styleStack.pop_back();
    // ofSetStyle also sends colour, blending and line width to GL, which a plain assignment would
    // not.
    ofSetStyle(saved);
}

ofStyle ofGetStyle() { return G().style; }

void ofSetStyle(const ofStyle& style) {
    G().style = style;
    applyColor();
    applyBlending();
    glLineWidth(style.lineWidth);
}

void ofPushMatrix() { glPushMatrix(); }
void ofPopMatrix() { glPopMatrix(); }
void ofTranslate(float x, float y, float z) { glTranslatef(x, y, z); }
void ofTranslate(const ofPoint& p) { glTranslatef(p.x, p.y, p.z); }
void ofScale(float x, float y, float z) { glScalef(x, y, z); }

// In centre mode the corner moves back by half the size: ofRect(100, 100, 40, 20) covers x 80 to
// 120 and y 90 to 110.
void ofRect(float x, float y, float w, float h) {
    if (G().style.rectMode == OF_RECTMODE_CENTER) {
        x -= w / 2;
        y -= h / 2;
    }
    glBegin(G().style.bFill ? GL_QUADS : GL_LINE_LOOP);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void ofRect(const ofRectangle& r) { ofRect(r.x, r.y, r.width, r.height); }
void ofRect(const ofPoint& p, float w, float h) { ofRect(p.x, p.y, w, h); }

// Unit-circle points are scaled by the half sizes. The filled fan starts at the first rim point,
// with no centre vertex, which covers the area because an ellipse is convex.
void ofEllipse(float x, float y, float w, float h) {
    const std::vector<float>& unit = unitCircle();
    float rx = w / 2, ry = h / 2;
    glBegin(G().style.bFill ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
    for (size_t i = 0; i < unit.size(); i += 2) glVertex2f(x + rx * unit[i], y + ry * unit[i + 1]);
    glEnd();
}

void ofEllipse(const ofPoint& p, float w, float h) { ofEllipse(p.x, p.y, w, h); }
void ofCircle(float x, float y, float radius) { ofEllipse(x, y, 2 * radius, 2 * radius); }
void ofCircle(const ofPoint& p, float radius) { ofCircle(p.x, p.y, radius); }

void ofLine(float x1, float y1, float x2, float y2) {
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void ofLine(const ofPoint& a, const ofPoint& b) { ofLine(a.x, a.y, b.x, b.y); }

void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    glBegin(G().style.bFill ? GL_TRIANGLES : GL_LINE_LOOP);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glVertex2f(x3, y3);
    glEnd();
}

void ofTriangle(const ofPoint& a, const ofPoint& b, const ofPoint& c) { ofTriangle(a.x, a.y, b.x, b.y, c.x, c.y); }

// Clearing here drops any vertices added before the shape began, or left by a shape that was never
// ended.
void ofBeginShape() {
    G().shape.clear();
    G().inShape = true;
}

// Vertices are appended even outside a shape; ofEndShape ignores them and the next ofBeginShape
// clears them.
void ofVertex(float x, float y) { G().shape.emplace_back(x, y, 0); }
void ofVertex(const ofPoint& p) { G().shape.push_back(p); }

void ofEndShape(bool close) {
    GraphicsState& g = G();
    if (!g.inShape) {
        ofLog(OF_LOG_WARNING, "ofEndShape: no shape was begun");
        return;
    }
    g.inShape = false;
    // A fill ignores close, because the tessellated outline is always closed.
    if (g.style.bFill) {
        fillPolygon(g.shape);
    } else if (!g.shape.empty()) {
        glBegin(close ? GL_LINE_LOOP : GL_LINE_STRIP);
        for (const ofPoint& p : g.shape) glVertex3f(p.x, p.y, p.z);
        glEnd();
    }
    g.shape.clear();
}

void ofDrawBitmapString(const std::string& text, float x, float y) {
    // The raster position is placed in window coordinates so that a line starting
    // outside the window still shows its visible part (glRasterPos would drop it whole).
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int lineHeight = 13;
    int line = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            GLdouble wx, wy, wz;
            // y + line * 13 is in drawing units before the transformation, so ofTranslate moves
            // the text and ofScale also spreads the lines. If the projection fails, that line is
            // skipped.
            if (gluProject(x, y + line * lineHeight, 0, modelview, projection, viewport, &wx, &wy, &wz) == GL_TRUE) {
                // The y that gluProject returns already counts from the window's bottom, as
                // glWindowPos expects.
                glWindowPos2d(wx, wy);
                for (size_t i = start; i < end; ++i)
                    glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(text[i]));
            }
        }
        ++line;
        // end + 1 steps past the newline. At the end of the text it passes size, which ends the
        // loop.
        start = end + 1;
    }
}

void ofDrawBitmapString(const std::string& text, const ofPoint& p) { ofDrawBitmapString(text, p.x, p.y); }
