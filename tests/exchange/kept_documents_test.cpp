#include "exchange/kept_documents.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "exchange/image_files.h"
#include "exchange/pdf_import.h"
#include "support/images.h"
#include "support/pdf_text.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using namespace testing;

/// Two pages of 4 by 4 points, each painted in a grey of its own: the digits are the levels, 0 to 9.
std::string TwoPages(char first, char second) {
    const auto content = [](char level) { return StreamText(std::string("0.") + level + " g 0 0 4 4 re f"); };
    return PDFText({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 2/Kids[3 0 R 4 0 R]>>",
                    "<</Type/Page/Parent 2 0 R/MediaBox[0 0 4 4]/Contents 5 0 R>>",
                    "<</Type/Page/Parent 2 0 R/MediaBox[0 0 4 4]/Contents 6 0 R>>", content(first), content(second)});
}

int TopLeftValue(const std::string& fileName, int page) {
    TDIB image;
    LoadFromFile(image, fileName, {.Page = page, .RenderingResolution = 72, .AutoColorReduction = false});
    return ValuesOf(image)[0][0] & 0xFF;  // blue, of a grey
}

FileIdentity IdentityOf(const std::string& fileName) {
    return FileStream(fileName).Identity();
}

/// The kept document, taken as a call takes it that finds the file in the state `identity` says, or as it is.
std::unique_ptr<pdf::TVavezUZO> Taken(const std::string& fileName, std::optional<FileIdentity> identity = {}) {
    FileStream file(fileName);
    FileState state = StateOf(file);
    if (identity) state.Identity = *identity;
    return TakeKeptDocument(file, state);
}

/// The state of a read this long after the file's last change.
FileState Aged(const std::string& fileName, int64_t ageNs) {
    FileState state = StateOf(FileStream(fileName));
    state.SeenNs = std::max(state.Identity.ModifiedNs, state.Identity.ChangedNs) + ageNs;
    return state;
}

/// Writes `to` over the first `from` of the file through a shared mapping, as another process may.
void ChangeThroughMapping(const std::string& fileName, const std::string& from, const std::string& to) {
    const int descriptor = open(fileName.c_str(), O_RDWR);
    ASSERT_GE(descriptor, 0);
    struct stat status {};
    ASSERT_EQ(fstat(descriptor, &status), 0);
    const auto size = static_cast<size_t>(status.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    close(descriptor);
    ASSERT_NE(mapped, MAP_FAILED);
    char* const bytes = static_cast<char*>(mapped);
    char* const found = std::search(bytes, bytes + size, from.begin(), from.end());
    ASSERT_NE(found, bytes + size);
    std::copy(to.begin(), to.end(), found);
    EXPECT_EQ(msync(mapped, size, MS_SYNC), 0);
    munmap(mapped, size);
}

class KeptDocuments : public ::testing::Test {
protected:
    void SetUp() override { ForgetKeptDocuments(); }
    void TearDown() override { ForgetKeptDocuments(); }

    const ScratchFolder Folder;
    const std::string Name = Folder.Path("book.pdf");
};

TEST_F(KeptDocuments, ServePageAfterPageOfTheSameFile) {
    ReplaceFile(Name, TwoPages('2', '8'));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(TopLeftValue(Name, 0), 51);
        EXPECT_EQ(TopLeftValue(Name, 1), 204);
    }
    EXPECT_NE(Taken(Name), nullptr);
    EXPECT_EQ(Taken(Name), nullptr) << "a document is lent to one caller at a time";
}

// A writer other than the library may change the file in place, keep its size and set its time back: whether the
// document is known by its bytes, as one just written is, or by its stamps alone, long settled, for a call by name
// that opens nothing.
TEST_F(KeptDocuments, AreNotServedForAFileChangedInPlace) {
    for (const bool settled : {false, true}) {
        ReplaceFile(Name, TwoPages('2', '8'));
        EXPECT_EQ(TopLeftValue(Name, 0), 51);
        if (settled) {
            std::unique_ptr<pdf::TVavezUZO> kept = Taken(Name);
            ASSERT_NE(kept, nullptr);
            KeepDocument(Aged(Name, int64_t{5'000'000'000}), Name, std::move(kept));
        }
        struct stat before {};
        ASSERT_EQ(stat(Name.c_str(), &before), 0);
        FileStream(Name, FileMode::Update).Write(TwoPages('6', '8'));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, Name.c_str(), times, 0), 0);
        EXPECT_EQ(TopLeftValue(Name, 0), 153) << (settled ? "settled" : "just written");
    }
}

// Where stamps keep whole seconds, a change within the second leaves the file's state as it was; so does a change
// through a shared mapping. The stamps of a file just written prove nothing, and its bytes tell instead.
TEST_F(KeptDocuments, AreNotServedForAChangeThatLeavesTheStampsAsTheyWere) {
    const struct {
        const char* Change;
        std::function<void(const std::string&)> Make;
    } cases[] = {
        {"a rewrite of the same size",
         [](const std::string& name) { FileStream(name, FileMode::Update).Write(TwoPages('6', '8')); }},
        {"a change through a shared mapping",
         [](const std::string& name) { ChangeThroughMapping(name, "0.2 g", "0.6 g"); }},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.Change);
        ReplaceFile(Name, TwoPages('2', '8'));
        EXPECT_EQ(TopLeftValue(Name, 0), 51);
        const FileIdentity before = IdentityOf(Name);
        EXPECT_NE(Taken(Name, before), nullptr) << "the same bytes are served";
        EXPECT_EQ(TopLeftValue(Name, 0), 51);
        change.Make(Name);
        EXPECT_EQ(Taken(Name, before), nullptr);
        for (int round = 0; round < 3; ++round) EXPECT_EQ(TopLeftValue(Name, round % 2), round % 2 ? 204 : 153);
    }
}

// Stamps long settled prove the state without a byte read, but only while the wall clock is not set back by about as
// much as they were old: then a change made later can be given the same stamps.
TEST_F(KeptDocuments, AreNotServedByTheirStampsAfterTheClockWasSetBack) {
    ReplaceFile(Name, TwoPages('2', '8'));
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    EXPECT_EQ(TopLeftValue(Name, 0), 51);
    FileStream file(Name);
    FileState state = StateOf(file);
    const int64_t age = state.SeenNs - std::max(state.Identity.ModifiedNs, state.Identity.ChangedNs);
    struct {
        int64_t BackNs;
        bool IsServed;
    } const steps[] = {{0, true}, {int64_t{500'000'000}, true}, {age, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.BackNs);
        FileState stepped = state;
        stepped.ClockOffsetNs -= step.BackNs;
        stepped.SeenNs -= step.BackNs;
        std::unique_ptr<pdf::TVavezUZO> taken = TakeKeptDocument(file, stepped);
        EXPECT_EQ(taken != nullptr, step.IsServed);
        if (taken) KeepDocument(state, Name, std::move(taken));
    }
}

// A call by name alone, which opens no file, is served only where the stamps prove the file's state. A document that
// the file's bytes must prove, or that a clock set back disproves, stays kept for the call that opens the file.
TEST_F(KeptDocuments, ServeACallByNameAloneWhereTheStampsProve) {
    ReplaceFile(Name, TwoPages('2', '8'));
    TDIB image;
    const auto byName = [&](int page) { return PDFLoadKeptPage(Name, image, page, nullptr, 72, false); };
    EXPECT_FALSE(byName(1));
    EXPECT_EQ(TopLeftValue(Name, 0), 51);
    std::unique_ptr<pdf::TVavezUZO> kept = Taken(Name);
    ASSERT_NE(kept, nullptr);

    // Stamps of a change more than two seconds old are not yet proof, though no clock was set back since.
    KeepDocument(Aged(Name, int64_t{2'500'000'000}), Name, std::move(kept));
    EXPECT_FALSE(byName(1));
    EXPECT_EQ(image.Handle(), 0);
    kept = Taken(Name);
    ASSERT_NE(kept, nullptr) << "it stays kept for the call that reads the bytes";

    const FileState settled = Aged(Name, int64_t{5'000'000'000});
    FileState setBack = *StateOf(Name);
    setBack.ClockOffsetNs -= settled.SeenNs - settled.Identity.ChangedNs;
    KeepDocument(settled, Name, std::move(kept));
    EXPECT_EQ(TakeProvenDocument(setBack), nullptr);
    EXPECT_TRUE(byName(1));
    EXPECT_EQ(ValuesOf(image)[0][0] & 0xFF, 204);
    kept = Taken(Name);
    ASSERT_NE(kept, nullptr) << "it is kept again";

    // Another state of the file is another document, and a name that leads to no file has none.
    KeepDocument(settled, Name, std::move(kept));
    ReplaceFile(Name, TwoPages('6', '8'));
    EXPECT_FALSE(byName(0));
    EXPECT_FALSE(PDFLoadKeptPage(Folder.Path("none.pdf"), image, 0, nullptr, 72, false));
    EXPECT_EQ(TopLeftValue(Name, 0), 153);
}

TEST_F(KeptDocuments, AreLetGoWhenTheLibrarySavesTheFile) {
    ReplaceFile(Name, TwoPages('2', '8'));
    EXPECT_EQ(TopLeftValue(Name, 1), 204);
    const FileIdentity kept = IdentityOf(Name);
    { const SaveLock lock(Name, FileMode::Update); }  // a save in place that ends, even one that wrote nothing
    EXPECT_EQ(Taken(Name, kept), nullptr);
    ReplaceFile(Name, TwoPages('2', '4'));
    EXPECT_EQ(TopLeftValue(Name, 1), 102);
}

TEST_F(KeptDocuments, AreFewAndGoOldestFirst) {
    std::vector<std::string> names;
    for (char level : {'1', '2', '3'}) {
        names.push_back(Folder.Path(std::string("book") + level + ".pdf"));
        ReplaceFile(names.back(), TwoPages(level, level));
        TopLeftValue(names.back(), 0);
    }
    EXPECT_EQ(Taken(names[0]), nullptr);
    EXPECT_NE(Taken(names[1]), nullptr);
    EXPECT_NE(Taken(names[2]), nullptr);
}

}  // namespace
}  // namespace quorio
