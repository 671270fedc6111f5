/*
 * Checks that a change to a stream is undone when its transaction ends without Commit.
 */
#include "base/stream_transaction.h"

#include <gtest/gtest.h>

namespace quorio {
namespace {

TEST(StreamTransaction, TakesEveryChangeBackUnlessCommitted) {
    for (const bool commit : {false, true}) {
        MemoryStream stream("0123456789");
        stream.Seek(2);
        {
            StreamTransaction change(stream);
            change.Write("abc");
            change.SetSize(7);
            change.Seek(4);
            change.Write("ABCDEFGH");
            if (commit) change.Commit();
        }
        // The stream goes from "01abc56789" to "01abc56", then eight letters from offset 4 make it
        // 12 long.
        EXPECT_EQ(stream.Data(), commit ? "01abABCDEFGH" : "0123456789");
        EXPECT_EQ(stream.Position(), commit ? 12 : 2);
    }
}

}  // namespace
}  // namespace quorio
