/*
 * Gives every hook of custom panel content a default that does nothing, except press and drag,
 * which only print a line to standard output.
 */
#include "guiCustomImpl.h"

#include <iostream>

void guiCustomImpl::saveSettings(std::string) {}
void guiCustomImpl::reloadSettings() {}
void guiCustomImpl::saveSettings() {}
void guiCustomImpl::loadSettings(std::string) {}
void guiCustomImpl::update() {}
void guiCustomImpl::draw(float, float, float, float) {}

void guiCustomImpl::mousePressed(float, float) { std::cout << " guiCustomImpl mousePressed " << std::endl; }

void guiCustomImpl::mouseDragged(float, float) { std::cout << " guiCustomImpl mouseDragged " << std::endl; }

void guiCustomImpl::mouseReleased() {}
