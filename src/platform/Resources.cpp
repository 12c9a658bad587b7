/*
 * Hands out the embedded images and fonts as views straight into the arrays built into the
 * library, so nothing is read from disk or freed.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <iterator>

// Written by cmake/EmbedResources.cmake: the files' bytes, and `kImages`, `kRegularFont` and `kBoldFont`.
#include "EmbeddedFiles.inc"

namespace platform {
namespace {

class EmbeddedResources final : public Resources {
    Bytes FindImage(int id) override
    {
        const auto image = std::ranges::find(kImages, id, &EmbeddedFile::id);
        return image == std::end(kImages) ? Bytes() : Bytes(image->begin, image->end);
    }

    Bytes FindFont(bool bold) override
    {
        const EmbeddedFile& font = bold ? kBoldFont : kRegularFont;
        return {font.begin, font.end};
    }
};

} // namespace

Resources& Resources::Native()
{
    // `constinit` makes this ready before any code runs, so other static initialisers may already
    // use it.
    static constinit EmbeddedResources resources;
    return resources;
}

} // namespace platform
