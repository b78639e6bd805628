#include "start_picture.h"

#include "start_picture.inc"

namespace panyura::pictures {

namespace {

Picture makeStartPicture()
{
    namespace data = start_picture_data;
    Picture picture;
    picture.width = data::width;
    picture.height = data::height;
    picture.bitsPerPixel = 8;
    picture.colours.resize(256);  // unused entries stay black
    for (std::size_t i = 0; i < std::size(data::colours); ++i)
        picture.colours[i] = Colour{data::colours[i][2], data::colours[i][1], data::colours[i][0], 0};

    const std::size_t stride = picture.stride();
    picture.bits.assign(stride * data::height, 0);
    for (int y = 0; y < data::height; ++y) {
        // The data lists the top row first; a DIB keeps the bottom row first.
        std::uint8_t* row = picture.bits.data() + static_cast<std::size_t>(data::height - 1 - y) * stride;
        for (int x = 0; x < data::width; ++x) row[x] = data::indices[y][x];
    }
    return picture;
}

}  // namespace

const Picture& startPicture()
{
    static const Picture picture = makeStartPicture();
    return picture;
}

}  // namespace panyura::pictures
