#include "usefulBlob.h"

// Members go in reverse order of declaration.
usefulBlob::~usefulBlob() = default;
