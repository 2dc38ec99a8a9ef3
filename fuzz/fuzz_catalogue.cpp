// The placeables catalogue (decorations and skins).
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "fuzz/FuzzSupport.h"

using namespace sprout;

// The result is not checked, so accepted and refused text pass alike; only a crash, hang or
// sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    std::string error;
    (void)PlaceablesDataSetLoader::FromText(fuzz::Text(data, size), "catalogue/fuzz.json", &error);
    fuzz::EndInput();
    return 0;
}
