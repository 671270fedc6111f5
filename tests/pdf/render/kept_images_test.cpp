/*
 * Checks a cache of image decoders held to a byte budget: which entry leaves when room is needed,
 * what an entry costs, and when a decoder is freed. The fixture supplies streams, which form the
 * key together with the decode settings, and decoders that are either empty or filled with grey
 * pixels. Two tests set a budget counted in whole entries, so that one more image must push out
 * exactly one other.
 */
#include "pdf/render/kept_images.h"

#include <gtest/gtest.h>

#include "pdf/images/image_decoder.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

/// Images that cost no more than their entry, and one of `width` by `height` grey pixels.
class KeptImagesTest : public ::testing::Test {
protected:
    // Grows the list on demand, so the same number gives the same stream again within a test, and
    // a later lookup can hit what was kept earlier.
    const TPDFStream& StreamOf(int number) {
        while (Streams.size() <= static_cast<size_t>(number)) Streams.push_back(Store.NewStreamWithDict("", nullptr));
        return *Streams[number];
    }

    // One byte per pixel, so 100 by 100 gives 10,000 bytes of data to decode.
    std::shared_ptr<TPDFImageDecoder> Grey(int width, int height) {
        TPDFStream* stream = Store.NewStreamWithDict(
            std::string(static_cast<size_t>(width) * height, '\x80'),
            As<TPDFDictionary>(Store.Decode("<</Subtype/Image/Width " + std::to_string(width) + "/Height " +
                                            std::to_string(height) + "/BitsPerComponent 8/ColorSpace/DeviceGray>>")));
        auto decoder = std::make_shared<TPDFImageDecoder>();
        decoder->LoadFromPDFStream(*stream);
        decoder->ReleaseContext();
        return decoder;
    }

    TPDFStructure Store;
    std::vector<TPDFStream*> Streams;
};

TEST_F(KeptImagesTest, LetsTheImagesDrawnLongestAgoGoFirst) {
    KeptImages kept(3 * KeptImages::kEntryBytes);
    // Weak pointers show when the cache lets go of a decoder without keeping it alive themselves.
    std::vector<std::weak_ptr<TPDFImageDecoder>> made;
    for (int number = 0; number < 3; ++number) {
        auto decoder = std::make_shared<TPDFImageDecoder>();
        made.push_back(decoder);
        kept.Keep(StreamOf(number), {}, {decoder});
    }
    EXPECT_NE(kept.Find(StreamOf(0), {}).Decoder, nullptr);  // now the one drawn last
    // The lookup has made the order, oldest first, 1, 2, 0, so the fourth image pushes out 1.
    kept.Keep(StreamOf(3), {}, {std::make_shared<TPDFImageDecoder>()});
    EXPECT_EQ(kept.Count(), 3U);
    EXPECT_EQ(kept.Find(StreamOf(1), {}).Decoder, nullptr);
    EXPECT_TRUE(made[1].expired());
    for (const int number : {0, 2, 3}) EXPECT_NE(kept.Find(StreamOf(number), {}).Decoder, nullptr) << number;

    // The settings of the decoding are part of the key, and an image kept again replaces itself.
    EXPECT_EQ(kept.Find(StreamOf(0), {.IgnoresProfiles = true}).Decoder, nullptr);
    kept.Keep(StreamOf(3), {}, {std::make_shared<TPDFImageDecoder>()});
    EXPECT_EQ(kept.Count(), 3U);
    EXPECT_EQ(kept.Bytes(), 3 * KeptImages::kEntryBytes);
}

TEST_F(KeptImagesTest, CountsImagesByTheirBytes) {
    const auto large = Grey(100, 100);
    ASSERT_GE(large->ImageDataSize(), size_t{10'000});
    // With two empty images and the large one, the cost is its data plus three entries, one entry
    // over, so only image 0 goes. The rest fill the budget exactly, which is allowed.
    KeptImages kept(large->ImageDataSize() + 2 * KeptImages::kEntryBytes);
    kept.Keep(StreamOf(0), {}, {std::make_shared<TPDFImageDecoder>()});
    kept.Keep(StreamOf(1), {}, {std::make_shared<TPDFImageDecoder>()});
    kept.Keep(StreamOf(2), {}, {large});  // room is made for it
    EXPECT_EQ(kept.Count(), 2U);
    EXPECT_EQ(kept.Find(StreamOf(0), {}).Decoder, nullptr);
    EXPECT_EQ(kept.Bytes(), large->ImageDataSize() + 2 * KeptImages::kEntryBytes);

    // One larger than the whole budget is never kept, and the others stay.
    kept.Keep(StreamOf(3), {}, {Grey(200, 100)});
    EXPECT_EQ(kept.Find(StreamOf(3), {}).Decoder, nullptr);
    EXPECT_EQ(kept.Count(), 2U);
}

TEST_F(KeptImagesTest, FreesTheImagesWithItself) {
    std::weak_ptr<TPDFImageDecoder> image;
    {
        KeptImages kept;
        auto decoder = Grey(10, 10);
        image = decoder;
        // The move hands over the only strong pointer, so the next check proves that the cache
        // itself holds the image.
        kept.Keep(StreamOf(0), {}, {std::move(decoder)});
        EXPECT_FALSE(image.expired());
    }
    EXPECT_TRUE(image.expired());
}

}  // namespace
}  // namespace quorio::pdf
