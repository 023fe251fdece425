/*
 * Resets the manager for a w by h area: empty blob lists, zeroed blob and match counts, a new
 * vector field.
 */
#include "trackerManager.h"

void trackerManager::setup(float w, float h) {
    blobRecords.clear();
    usefulBlobs.clear();
    areaWidth = w;
    areaHeight = h;
    lastMatchTime = -1;
    maxMatchDistance = 200;
    numBlobs = 0;
    numUsefulBlobs = 0;
    numMatched = 0;
    numLost = 0;
    vectorField.setup(96, 42, w, h);
}
