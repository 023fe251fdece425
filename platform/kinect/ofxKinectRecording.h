#pragma once

#include <string>

// A recording folder of the Kinect replay library, checked before it is replayed: INDEX.txt
// names one file per line, relative to the folder, and the lines that start with 'd' are depth
// frames, each a header line followed by 640 x 480 16-bit values. The library hands a depth
// file over in a buffer of the file's size, so a file shorter than a frame would be read past
// its end.
class ofxKinectRecording {
public:
    // Looks at every depth file INDEX.txt lists; false when one of them is short. A missing
    // INDEX.txt or file, or one that is not a regular file, is left to the library, which
    // reports it itself.
    bool check(const std::string& folder);

    int depthFiles = 0;           // depth files listed that could be looked at
    int shortFiles = 0;           // of them, those shorter than a frame
    std::string firstShortFile;   // the first of those, as INDEX.txt names it
    long long firstShortBytes = 0;  // its bytes after the header line

    static const long long frameBytes = 640 * 480 * 2;
};
