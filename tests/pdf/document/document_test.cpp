/*
 * Loads, changes, saves and updates small PDF files, many of them damaged on purpose, and checks
 * that the same page and title come back. SampleFile writes the text of a sound file, a test
 * alters or encrypts it, a TPDFDocument loads it, and ExpectSample compares page count, width,
 * content and title. Most saved files also pass through qpdf, which a test needs as an installed
 * tool and which serves as a second opinion on what was written. SaveToString writes a whole file,
 * while AppendToString gives an update, with or without the source in front of it. Damage is often
 * made by replacing text with text of equal length, so that the offsets in the table stay right
 * and only the intended damage is tested.
 */
#include "pdf/document/document.h"

#include <gmock/gmock.h>

#include <regex>

#include "base/errors.h"
#include "base/files.h"
#include "base/text.h"
#include "base/unicode.h"
#include "pdf/document/document_info.h"
#include "pdf/document/document_writer.h"
#include "pdf/document/features/optional_content_groups.h"
#include "pdf/document/features/tiling_patterns.h"
#include "pdf/document/object_access.h"
#include "pdf/objects/xref/xref_entry.h"
#include "support/pdf_text.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using enum TEngineLoadResult;
using enum TPDFEncryptionStrength;
using namespace quorio::testing;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kContent = "0 0 m 50 50 l S";

/// Five objects and any further ones, from number 6 on. The page ends in a layer of ours, so loading changes nothing.
std::string SampleFile(const std::vector<std::string>& more = {}) {
    // The references between these objects are written by hand, so their order fixes their
    // numbers: the catalogue is 1, the page 3, its content 4 and the information dictionary 5.
    // Tests look for these numbers in the text.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents [4 0 R] >>",
                                     StreamText(kContent, "/LC /vARA"), "<< /Title (Secret title) >>"};
    objects.insert(objects.end(), more.begin(), more.end());
    return PDFText(objects, "/Info 5 0 R /ID [(first) (second)]");
}

// The page count is a fatal check, since the others need a current page. It ends only this
// function, though, and the test that called it goes on.
void ExpectSample(TPDFDocument& document, std::u16string_view title = u"Secret title") {
    ASSERT_EQ(document.PageCount(), 1);
    EXPECT_EQ(document.PageTree().PageWidth(), 200);
    EXPECT_EQ(document.PageTree().ExtractContent(), kContent);
    EXPECT_EQ(GetInfo(document, "Title"), title);
}

// The file is loaded into a new document, so nothing that the test's own document holds can hide
// what is missing from the file.
void ExpectSample(std::string file, std::u16string_view password = {}, std::u16string_view title = u"Secret title") {
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(std::move(file), password), lrOkay);
    ExpectSample(document, title);
}

/// What qpdf makes of the file; it must have nothing to complain of.
std::string ThroughQpdf(const std::string& file, std::vector<std::string> options = {}) {
    const ScratchFolder folder;
    // Newer versions of qpdf refuse to write RC4 encryption without this option. The caller's
    // options follow it, and the two paths come last, as an option such as --encrypt has to end
    // before them.
    options.insert(options.begin(), {"qpdf", "--allow-weak-crypto"});
    options.insert(options.end(), {folder.Write("in.pdf", file), folder.Path("out.pdf")});
    EXPECT_EQ(RunTool(options).Output, "");
    return ReadFile(folder.Path("out.pdf"));
}

TEST(DocumentWriter, SavesABlankDocumentThatQpdfAccepts) {
    TPDFDocument document;
    document.CreateBlank();
    document.SetHeaderComments("% scanned");
    const std::string file = SaveToString(document);
    // The second line holds four bytes above 127, by which other programs recognise the file as
    // binary. The header comment follows it and comes before the first object.
    EXPECT_TRUE(file.starts_with("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n% scanned\n1 0 obj\n<<\n/Type /Pages\n"));
    EXPECT_THAT(file, HasSubstr("3 0 obj\n<<\n/Type /Catalog\n/Pages 1 0 R\n>>\nendobj\n4 0 obj\n<<\n>>\nendobj\n"));
    // The number after startxref must be the offset of the table itself. The table has six
    // entries, for the numbers 0 to 5.
    EXPECT_TRUE(
        file.ends_with("startxref\n" + std::to_string(file.find("xref\n0 6\n0000000000 65535 f \n")) + "\n%%EOF\n"));
    // Sixteen bytes, as two hexadecimal digits each.
    EXPECT_EQ(GetDocID(document, 0, IDFormat::Hexadecimal).size(), 32U);

    ASSERT_EQ(document.LoadFromString(ThroughQpdf(file)), lrOkay);
    EXPECT_EQ(document.PageTree().PageHeight(), 792);
}

/// The sample file with one more object, whose number is far above the others.
std::string WithFarObject(int farNumber) {
    const std::string sound = SampleFile();
    // The offset of the first table, cut from between "startxref" with its line end, ten
    // characters, and the end of the file. It becomes the /Prev of the new section, through which
    // the first five objects are still found.
    const std::string prev =
        sound.substr(sound.rfind("startxref\n") + 10, sound.rfind("\n%%EOF") - sound.rfind("startxref\n") - 10);
    const std::string far = std::to_string(farNumber) + " 0 obj\n(far)\nendobj\n";
    // The far object is appended right after the sound file, so it begins at sound.size(), and the
    // table begins where the object ends. The section lists this one number.
    const std::string table = "xref\n" + std::to_string(farNumber) + " 1\n" + XRefLine(sound.size()) +
                              "trailer\n<< /Size " + std::to_string(farNumber + 1) + " /Root 1 0 R /Info 5 0 R /Prev " +
                              prev + " >>";
    return sound + far + table + FileEnding(sound.size() + far.size());
}

TEST(DocumentWriter, ListsEveryNumberInOneRunWhereMostAreInUse) {
    std::string file = SampleFile({"(six)", "(seven)"});
    const std::string six = XRefLine(file.find("6 0 obj"));
    // Both entries are 20 bytes long. The object's text stays in the file, but the table now calls
    // its number free, and the table is what counts in a sound file.
    file.replace(file.find(six), six.size(), XRefLine(0, 0, 'f'));
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(file), lrOkay);
    // Object 6 is free, but in the run: a file never updated has one.
    EXPECT_THAT(SaveToString(document),
                ContainsRegex("xref\n0 8\n0000000000 65535 f \n([0-9]{10} 00000 n \n){5}0000000000 00000 f \n"
                              "[0-9]{10} 00000 n \ntrailer"));
}

TEST(DocumentWriter, WritesNoLinesForTheNumbersThatAFileLeavesOut) {
    constexpr int kFarNumber = 8'388'600;
    const std::string file = WithFarObject(kFarNumber);
    const std::string far = std::to_string(kFarNumber) + " 0 obj\n(far)\nendobj\n";
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(file), lrOkay);
    const std::string saved = SaveToString(document);
    // With 20 bytes for each number the table would take about 168 million bytes. The far object
    // must get a section of its own instead, and the numbers between are not mentioned.
    EXPECT_LT(saved.size(), file.size() + 500);
    EXPECT_THAT(saved, HasSubstr("\n" + std::to_string(kFarNumber) + " 1\n"));
    EXPECT_THAT(saved, HasSubstr(far));
    ASSERT_EQ(document.LoadFromString(ThroughQpdf(saved)), lrOkay);
    ExpectSample(document);
}

TEST(DocumentWriter, NumbersNewObjectsBelowTheHighestThatReadersAllow) {
    TPDFDocument document;
    // The highest number is already taken, so counting on from it would give numbers that readers
    // reject. New pages have to take numbers from the gap below.
    ASSERT_EQ(document.LoadFromString(WithFarObject(kMaxObjectNumber)), lrOkay);
    document.PageTree().NewPages(2, 1, 300, 400);
    const std::string saved = SaveToString(document);
    for (const std::string& file : {saved, ThroughQpdf(saved)}) {
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        ASSERT_EQ(document.PageCount(), 2);
        document.PageTree().SetPage(2);
        EXPECT_EQ(document.PageTree().PageWidth(), 300);
    }
}

TEST(DocumentWriter, EncryptsInEveryStrengthSoThatQpdfAndWeOpenIt) {
    for (const auto strength : {esStd, es128Bit, esAES128Bit, esAES256Bit, esAES256BitAcroX}) {
        SCOPED_TRACE(static_cast<int>(strength));
        TPDFDocument document;
        // The source keeps its objects in object streams, so encryption also has to deal with
        // objects that did not stand in the file on their own.
        ASSERT_EQ(document.LoadFromString(ThroughQpdf(SampleFile(), {"--object-streams=generate"})), lrOkay);
        ASSERT_TRUE(document.Security().Encrypt({u"owner", u"user", strength}));
        // An update cannot encrypt the bytes that stand before it, so a document whose encryption
        // has changed gives no update and has to be saved whole.
        EXPECT_EQ(AppendToString(document, AppendMode::UpdateAlone), "");
        const std::string file = SaveToString(document);
        // Saving encrypts what is written, not the document in memory, which must still read as
        // before.
        ExpectSample(document);

        EXPECT_THAT(file, Not(HasSubstr("Secret")));
        ExpectSample(ThroughQpdf(file, {"--password=user", "--decrypt"}));
        ExpectSample(file, u"owner");
        // A load that fails also drops what the document held before, which is why the next step
        // loads the file again.
        EXPECT_EQ(document.LoadFromString(file, u"wrong"), lrWrongPassword);
        EXPECT_EQ(document.PageCount(), 0);

        ASSERT_EQ(document.LoadFromString(file, u"user"), lrOkay);
        EXPECT_TRUE(document.Security().IsUserPassword() && !document.Security().IsOwnerPassword());
        // The two strengths that are not AES share the number 1, AES with 128 bits is 2, and both
        // kinds of AES-256 are 3. EncryptionAcroX tells these last two apart.
        const int algorithm = strength == esStd || strength == es128Bit ? 1 : strength == esAES128Bit ? 2 : 3;
        EXPECT_EQ(document.Security().EncryptionAlgorithm(), algorithm);
        EXPECT_EQ(document.Security().EncryptionAcroX(), strength == esAES256BitAcroX);
        ASSERT_TRUE(document.Security().Decrypt());
        EXPECT_EQ(document.Security().EncryptionAlgorithm(), 0);
        ExpectSample(ThroughQpdf(SaveToString(document)));
    }
}

TEST(Document, KeepsTheEncryptionOfAFileWithoutAnIdentifier) {
    for (const auto strength : {esStd, es128Bit, esAES128Bit, esAES256BitAcroX}) {
        SCOPED_TRACE(static_cast<int>(strength));
        // Without /ID the key of every strength but AES-256 is made from an empty identifier.
        TPDFDocument source;
        ASSERT_EQ(source.LoadFromString(ReplaceAll(SampleFile(), "/ID [(first) (second)]", "")), lrOkay);
        // The handler is made here with an empty identifier and handed over, so that the encrypted
        // file gets no /ID.
        source.Security().EncryptWith(StandardSecurityHandler::ForNewEncryption({u"owner", u"", strength}, ""));
        const std::string file = SaveToString(source);
        ASSERT_THAT(file, Not(HasSubstr("/ID")));

        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        const bool isAES256 = strength == esAES256BitAcroX;
        // An identifier may be added only where the key does not depend on it. With the other
        // strengths a new /ID would make readers compute another key, and the file could no longer
        // be opened.
        EXPECT_EQ(GetDocID(document, 0).size(), isAES256 ? 16U : 0U);
        SetRawInfo(document, "Subject", "Appended");
        // The whole file and the update must both be encrypted with the key that the source
        // already had. The user password is empty, so the file opens with none, and the owner's
        // still works.
        for (const std::string& saved :
             {SaveToString(document), AppendToString(document, AppendMode::SourceAndUpdate)}) {
            EXPECT_THAT(saved, Not(HasSubstr("Secret")));
            ExpectSample(ThroughQpdf(saved, {"--decrypt"}));
            ExpectSample(saved, u"owner");
            TPDFDocument reloaded;
            ASSERT_EQ(reloaded.LoadFromString(saved), lrOkay);
            EXPECT_EQ(reloaded.Security().Encrypted(), TPDFEncrypted::peEncrypted);
            EXPECT_EQ(GetInfo(reloaded, "Subject"), u"Appended");
        }
    }
}

TEST(Document, LoadsSavesAndUpdatesWhatQpdfWrites) {
    // These cover plain tables and streams of cross-references, linearised files with two
    // sections, and encryption by RC4 and by both lengths of AES. The first argument after
    // --encrypt is the empty user password.
    const std::vector<std::string> layouts[] = {
        {},
        {"--object-streams=generate"},
        {"--linearize"},
        {"--linearize", "--object-streams=generate"},
        {"--encrypt", "", "owner", "40", "--"},
        {"--object-streams=generate", "--encrypt", "", "owner", "128", "--use-aes=y", "--"},
        {"--linearize", "--object-streams=generate", "--encrypt", "", "owner", "256", "--"},
    };
    for (const std::vector<std::string>& layout : layouts) {
        SCOPED_TRACE(::testing::PrintToString(layout));
        const std::string file = ThroughQpdf(SampleFile(), layout);
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        ExpectSample(document);
        // A sound file must be read through its own table. Reading must not mark an object as
        // changed either, or an update would write objects that nobody touched.
        EXPECT_FALSE(document.Layout().Repaired);
        EXPECT_EQ(document.Layout().Linearized, Contains(file, "/Linearized"));
        EXPECT_FALSE(document.Objects().ObjectsChanged());

        SetRawInfo(document, "Title", "New");
        const std::string updated = AppendToString(document, AppendMode::SourceAndUpdate);
        // An update leaves each byte of the source where it was, as the older table's offsets
        // still point there. Its own cross-references take the form that the source uses, a table
        // or a stream.
        ASSERT_TRUE(updated.starts_with(file));
        EXPECT_EQ(Contains(updated.substr(file.size()), "/XRef"), document.Layout().HasXRefStream);
        ExpectSample(updated, {}, u"New");
        ExpectSample(ThroughQpdf(updated), {}, u"New");

        const std::string whole = SaveToString(document);
        // A whole save resolves object streams and gives up linearisation. The last check keeps
        // the entries that describe a stream of cross-references, or an older section, out of the
        // new trailer.
        EXPECT_FALSE(Contains(whole, "/ObjStm") || Contains(whole, "/Linearized"));
        EXPECT_THAT(whole.substr(whole.rfind("trailer")), Not(ContainsRegex("/Prev|/W|/Filter")));
        ExpectSample(ThroughQpdf(whole), {}, u"New");
    }
}

TEST(DocumentWriter, UpdatesOnlyWhatChangedAndKeepsTheFileOnFailure) {
    const ScratchFolder folder;
    // The offsets in the table count from the header, not from the start of the file, so an update
    // must reckon with the junk in front as well.
    const std::string file = "junk before the header\n" + SampleFile();
    const std::string path = folder.Write("a.pdf", file);
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromFile(Utf8ToUtf16(path)), lrOkay);
    DictionaryOf(document.Objects().Obj(4))->AddName("Note", "Changed");
    ASSERT_TRUE(AppendToFile(document, Utf8ToUtf16(path)));
    const std::string updated = ReadFile(path);
    // The update begins with object 4 and lists it alone, beside the entry for number 0. Each of
    // the two sections has one entry of 20 bytes.
    EXPECT_THAT(updated.substr(file.size()), ContainsRegex("^4 0 obj.*xref\n0 1\n.{20}4 1\n.{20}trailer"));
    EXPECT_THAT(ThroughQpdf(updated), HasSubstr("/Note /Changed"));

    // A feature's BeforeSave runs while the document is being saved, so this one makes saving
    // fail. The file on disk must then keep its contents, and the message must reach
    // LastSaveError.
    struct Failing final : DocumentFeature {
        void BeforeSave() override { throw Exception("No font"); }
    };
    document.Feature<Failing>();
    EXPECT_FALSE(SaveToFile(document, Utf8ToUtf16(path)));
    EXPECT_EQ(document.LastSaveError, "No font");
    EXPECT_EQ(ReadFile(path), updated);

    // A blank document starts without the features of the one before, so the failing one is gone.
    // It was not loaded from a file either, so there is nothing that an update could follow.
    document.CreateBlank();
    EXPECT_EQ(document.FindFeature<Failing>(), nullptr);
    EXPECT_FALSE(AppendToFile(document, Utf8ToUtf16(path)));
    EXPECT_EQ(ReadFile(path), updated);
}

TEST(DocumentWriter, LeavesAnUntouchedBlankPageOutOfAnUpdate) {
    TPDFDocument document;
    // The page now has no content that the loader knows of. Both names are nine characters long,
    // so the offsets still hold.
    ASSERT_EQ(document.LoadFromString(ReplaceAll(SampleFile(), "/Contents", "/Unneeded")), lrOkay);
    EXPECT_THAT(AppendToString(document, AppendMode::UpdateAlone), Not(HasSubstr("3 0 obj")));
    // New content needs a reference from the page, so from here on the page itself belongs to the
    // update.
    document.PageTree().SetContent("n");
    EXPECT_THAT(AppendToString(document, AppendMode::UpdateAlone), HasSubstr("3 0 obj"));
}

TEST(DocumentWriter, KeepsTheDecimalsOfALoadedFile) {
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(SampleFile({"<< /FontMatrix [0.000488281] >>"})), lrOkay);
    EXPECT_THAT(SaveToString(document), HasSubstr("0.000488281"));
    // The number must survive an encrypted save as well as a plain one, with all nine decimals; a
    // matrix rounded to fewer would change the size of the glyphs.
    document.Security().Encrypt({u"owner", u"", es128Bit});
    EXPECT_THAT(SaveToString(document), HasSubstr("0.000488281"));
}

TEST(DocumentLoader, ReadsDamagedFiles) {
    const std::string sound = SampleFile();
    const std::string unlinked = sound.substr(0, sound.rfind("startxref"));
    const size_t body = sound.find("1 0 obj");
    const size_t content = sound.find("\n4 0 obj") + 1;
    // Zeros in front of a number change nothing, and there are more of them than any token is usually allowed.
    const std::string zeros(2000, '0');
    const std::string padded = WithInserted(sound, body, zeros, body);
    // The last value says whether the loader has to rebuild the table. Two blanks before object 1
    // leave each offset two bytes early, which it bridges, but a comment line of 101 bytes is too
    // far. The older revision of object 5 stands earlier in the file and must lose to the later
    // one, and the object with the huge number must not raise the highest number above 5.
    const std::tuple<const char*, std::string, bool> cases[] = {
        {"far garbage", std::string(3000, 'x') + sound, false},
        {"offsets early", std::string(sound).insert(body, "  "), false},
        {"offsets far off", std::string(sound).insert(body, "%" + std::string(99, '7') + "\n"), true},
        {"blanks before the table", std::string(sound).insert(sound.find("xref"), 40, ' '), false},
        {"no startxref", unlinked, true},
        {"last trailer without a root", unlinked + "trailer << /Size 6 >>", true},
        {"older revision", std::string(unlinked).insert(body, "5 0 obj << /Title (Old) >> endobj\n"), true},
        {"huge number", unlinked + "2147483647 0 obj 1 endobj\n", true},
        {"a stream's dictionary without its end", ReplaceAll(sound, "/vARA >>\nstream", "/vARA   \nstream"), false},
        {"a comment in the table", std::string(sound).insert(sound.find(XRefLine(content)), "% note\n"), false},
        {"a header padded with zeros", padded, false},
        {"an offset at the zeros that pad a header", WithInserted(sound, body, zeros, body + 1), false},
        {"a header padded with zeros, and no startxref", padded.substr(0, padded.rfind("startxref")), true},
    };
    for (const auto& [name, file, isRepaired] : cases) {
        SCOPED_TRACE(name);
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        ExpectSample(document);
        EXPECT_EQ(document.Layout().Repaired, isRepaired);
        // A rebuilt document gives no update, because the update's /Prev would lead back to the
        // damaged cross-references. The other documents do give one.
        EXPECT_EQ(AppendToString(document, AppendMode::UpdateAlone).empty(), isRepaired);
        EXPECT_EQ(document.Objects().MaxObjNum(), 5);
        ExpectSample(ThroughQpdf(SaveToString(document)));
    }
    // Three files that cannot be loaded: an empty one, one whose header lost its first character,
    // and one whose catalogue names pages that do not exist.
    for (const std::string& file : {std::string(), sound.substr(1), ReplaceAll(sound, "/Pages 2", "/Pages 9")}) {
        TPDFDocument document;
        EXPECT_EQ(document.LoadFromString(file), lrError);
        EXPECT_FALSE(document.IsLoaded());
    }
}

/// The file with the cross-reference entries of two objects swapped, or one of them replaced.
class EntryDamage {
public:
    // Finds the last table, passes its keyword and then the line with the first number and the
    // count. What follows must be one run that starts at number 0, or the entries would not be
    // found by object number.
    explicit EntryDamage(std::string file)
        : FFile(std::move(file)), FEntries(FFile.find('\n', FFile.rfind("\nxref\n") + 6) + 1) {}

    // Object 3, for example, begins 60 bytes after the entry for number 0.
    std::string Entry(int objNum) const { return FFile.substr(FEntries + objNum * kEntrySize, kEntrySize); }
    std::string With(int objNum, const std::string& entry) const { return With(FFile, objNum, entry); }
    // Both entries are read from the stored file, which does not change, so the second replacement
    // does not pick up the first one's result.
    std::string Swapped(int first, int second) const { return With(With(first, Entry(second)), second, Entry(first)); }

private:
    // Ten digits of offset, five of generation, the letter and the two blanks between them make 18
    // bytes; the line end takes two more.
    static constexpr size_t kEntrySize = 20;
    std::string With(std::string file, int objNum, const std::string& entry) const {
        return file.replace(FEntries + objNum * kEntrySize, kEntrySize, entry);
    }

    // Must stay declared before FEntries, whose initialiser searches it; members are initialised
    // in the order of their declaration.
    std::string FFile;
    size_t FEntries;
};

TEST(DocumentLoader, FindsTheObjectsThatDamagedEntriesMiss) {
    // Objects 6 to 13, so that the header of object 13 ends like that of object 3.
    const std::string sound = SampleFile(std::vector<std::string>(8, "null"));
    std::vector<std::string> files{sound};
    // The key of each object is made from its number and generation.
    for (const TPDFEncryptionStrength strength : {es128Bit, esAES128Bit}) {
        // Where an object is found under the wrong number or generation, its strings decrypt to
        // rubbish. The encrypted files therefore show mistakes that the plain one would hide.
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(sound), lrOkay);
        ASSERT_TRUE(document.Security().Encrypt({u"owner", u"", strength}));
        files.push_back(SaveToString(document));
    }
    TPDFDocument document;
    for (const std::string& file : files) {
        const EntryDamage damage(file);
        // The line end in front keeps the search from stopping at the header of object 13.
        const size_t page = file.find("\n3 0 obj") + 1;
        // An entry may lead to another object's header, to the right object under generation 1
        // while its header says 0, or into the middle of the page, 40 bytes after its start.
        const std::pair<const char*, std::string> cases[] = {
            {"two entries swapped", damage.Swapped(3, 4)},
            {"entries swapped with one whose number ends alike", damage.Swapped(3, 13)},
            {"a wrong generation", damage.With(4, ReplaceAll(damage.Entry(4), "00000 n", "00001 n"))},
            {"an offset far off", damage.With(3, XRefLine(page + 40))},
        };
        for (const auto& [name, damaged] : cases) {
            SCOPED_TRACE(name);
            ASSERT_EQ(document.LoadFromString(damaged), lrOkay);
            // Other readers find the objects under the generation that the references give.
            const std::string saved = SaveToString(document);
            ExpectSample(document);
            // The objects must count as sound, not merely be replaced by something that happens to
            // load.
            for (const int objNum : {3, 4}) EXPECT_FALSE(GetObjectDecodeError(document, objNum));
            ExpectSample(ThroughQpdf(saved));
        }
    }
}

TEST(DocumentLoader, FindsTheNewestRevisionOfAnObjectThatItsEntryMisses) {
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(SampleFile()), lrOkay);
    SetRawInfo(document, "Title", "Newer title");
    const std::string updated = AppendToString(document, AppendMode::SourceAndUpdate);
    // The last header with this number belongs to the update and the first to the source. The
    // check that follows proves that there are two, without which the test would show nothing.
    const size_t newer = updated.rfind("\n5 0 obj") + 1;
    ASSERT_GT(newer, updated.find("\n5 0 obj") + 1);
    // The entry of the update leads to another object; the file holds two revisions of the one it names.
    const std::string damaged = ReplaceAll(updated, XRefLine(newer), XRefLine(updated.find("\n3 0 obj") + 1));
    // Fails if the entry of the update was not found in the text, since the file would then be
    // sound.
    ASSERT_NE(damaged, updated);
    ExpectSample(damaged, {}, u"Newer title");
}

TEST(DocumentLoader, OpensDamagedFilesThatOtherReadersOpen) {
    const std::string sound = SampleFile({"null"});
    const auto withTrailer = [&](const std::string& entries) {
        return ReplaceAll(sound, "/Info 5 0 R", "/Info 5 0 R " + entries);
    };
    // The version without its second number is one byte shorter, so each offset also leads one
    // byte too far. In the last three an /Encrypt that leads to no dictionary counts as no
    // encryption at all.
    const std::pair<const char*, std::string> cases[] = {
        {"a header without its version", ReplaceAll(sound, "%PDF-1.7", std::string("%PDF-\x01.7"))},
        {"a version without its point", ReplaceAll(sound, "%PDF-1.7", "%PDF-1,7")},
        {"a version without its second number", ReplaceAll(sound, "%PDF-1.7", "%PDF-1.")},
        {"a negative link to older sections", withTrailer("/Prev -1234")},
        {"encryption by a null object", withTrailer("/Encrypt 6 0 R")},
        {"encryption by a missing object", withTrailer("/Encrypt 9 0 R")},
        {"encryption by a number", withTrailer("/Encrypt 6")},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        ExpectSample(document);
        EXPECT_EQ(document.Security().Encrypted(), TPDFEncrypted::peDecrypted);
        ExpectSample(ThroughQpdf(SaveToString(document)));
    }
}

TEST(DocumentLoader, LoadsThePagesThatAFileCutShortKept) {
    const std::string sound = SampleFile({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] >>"});
    const std::string twoPages = ReplaceAll(sound, "/Count 1 /Kids [3 0 R]", "/Count 2 /Kids [3 0 R 6 0 R]");
    TPDFDocument document;
    // The cut falls in the header of the second page, whose place a blank page takes.
    ASSERT_EQ(document.LoadFromString(twoPages.substr(0, twoPages.find("6 0 obj") + 5)), lrOkay);
    EXPECT_TRUE(document.Layout().Repaired);
    ASSERT_EQ(document.PageCount(), 2);
    EXPECT_EQ(document.PageTree().PageWidth(), 200);
    EXPECT_EQ(document.PageTree().ExtractContent(), kContent);
    document.PageTree().SetPage(2);
    // The blank page that stands in for the lost one has the width of US Letter, 612 points.
    EXPECT_EQ(document.PageTree().PageWidth(), 612);

    // An update whose cross-references were cut off is not taken for the revision before it.
    const std::string update = "2 0 obj << /Type /Pages /Count 2 /Kids [3 0 R 6 0 R] >> endobj\n";
    // The sound part ends with a valid startxref, so a loader that trusted it would find one page.
    // The object after it shows that something newer was begun, and from it comes the second page,
    // 50 points wide.
    ASSERT_EQ(document.LoadFromString(sound + update), lrOkay);
    EXPECT_TRUE(document.Layout().Repaired);
    ASSERT_EQ(document.PageCount(), 2);
    document.PageTree().SetPage(2);
    EXPECT_EQ(document.PageTree().PageWidth(), 50);
}

TEST(DocumentLoader, RebuildsAFileWithoutTrailerFromItsNewestRevision) {
    // A stream of cross-references without data: it lists no object, and only its dictionary, with
    // the /Root, is of use.
    const auto xrefStream = [](int objNum, int root) {
        return std::to_string(objNum) + " 0 obj << /Type /XRef /Size 9 /W [1 2 1] /Root " + std::to_string(root) +
               " 0 R /Length 0 >>\nstream\n\nendstream\nendobj\n";
    };
    const std::string first =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Count 1 /Kids [3 0 R] >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >> endobj\n";
    const std::string second =
        "5 0 obj << /Type /Catalog /Pages 6 0 R >> endobj\n"
        "6 0 obj << /Type /Pages /Count 2 /Kids [3 0 R 7 0 R] >> endobj\n"
        "7 0 obj << /Type /Page /Parent 6 0 R /MediaBox [0 0 50 50] >> endobj\n";
    // This offset lies far behind the end of these short files, so the table has to be rebuilt.
    const std::string end = "startxref\n99999\n%%EOF\n";
    // The first revision's catalogue leads to one page and the second's to two, so the page count
    // tells which was taken. The newest is the last catalogue in one case and the root named by
    // the last stream in the other.
    const std::pair<const char*, std::string> cases[] = {
        {"catalogues alone", first + second + end},
        {"streams of cross-references", first + xrefStream(4, 1) + second + xrefStream(8, 5) + end},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        EXPECT_TRUE(document.Layout().Repaired);
        ASSERT_EQ(document.PageCount(), 2);
        document.PageTree().SetPage(2);
        EXPECT_EQ(document.PageTree().PageWidth(), 50);
    }
}

TEST(DocumentLoader, RecoversTheMembersOfObjectStreamsFromADamagedFile) {
    const std::vector<std::string> layouts[] = {
        {"--object-streams=generate"},
        {"--object-streams=generate", "--encrypt", "", "owner", "128", "--use-aes=y", "--"},
        {"--object-streams=generate", "--encrypt", "", "owner", "256", "--"},
    };
    for (const std::vector<std::string>& layout : layouts) {
        TPDFDocument document;
        const std::string file = ThroughQpdf(SampleFile(), layout);
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        SetRawInfo(document, "Title", "New");
        // Made before the loop, because the same document is loaded again with each damaged file.
        const std::string update = AppendToString(document, AppendMode::UpdateAlone);

        // A 9 put in here makes the offset lead far beyond the file. The other position is the
        // first "endstream" after the type of an object stream, where that stream's data ends.
        const size_t link = file.rfind("startxref\n") + 10;
        const size_t members = file.find("endstream", file.find("/ObjStm"));
        // The names /XRef and /Gone are equally long, so the offsets in the appended update still
        // fit and its new title counts. In the last case only the word "endstream" is damaged; the
        // table still holds and nothing is rebuilt.
        const std::tuple<const char*, std::string, std::u16string_view> damages[] = {
            {"no stream of the type", ReplaceAll(file, "/XRef", "/Gone").append(update), u"New"},
            {"startxref leading nowhere", std::string(file).insert(link, "9"), u"Secret title"},
            {"no catalogue at the root", ReplaceAll(file, "/Root ", "/Root 9"), u"Secret title"},
            {"the members' end damaged", std::string(file).replace(members, 3, "e\x07d"), u"Secret title"},
        };
        for (const auto& [name, damaged, title] : damages) {
            SCOPED_TRACE(name);
            ASSERT_EQ(document.LoadFromString(damaged), lrOkay);
            // The comparison goes through a string_view, as two char pointers would be compared by
            // address.
            EXPECT_EQ(document.Layout().Repaired, name != std::string_view("the members' end damaged"));
            ExpectSample(ThroughQpdf(SaveToString(document)), {}, title);
        }
    }
}

TEST(DocumentLoader, KeepsTheEncryptionOfAFileThatLostItsTrailer) {
    // The first three options are the user password, the owner password and the length of the key
    // in bits, which the test reads back as encryption[2].
    struct Kind {
        std::vector<std::string> Encryption;
        std::u16string Password;
    };
    // Without the identifier of the file, only the key of AES-256 can be made.
    const Kind kinds[] = {{{"", "owner", "40"}, u""},
                          {{"", "owner", "128", "--use-aes=n"}, u""},
                          {{"", "owner", "128", "--use-aes=y"}, u""},
                          {{"user", "owner", "256"}, u"user"}};
    for (const auto& [encryption, password] : kinds) {
        SCOPED_TRACE(encryption[2]);
        std::vector<std::string> options{"--encrypt"};
        options.insert(options.end(), encryption.begin(), encryption.end());
        options.emplace_back("--");
        const std::string file = ThroughQpdf(SampleFile(), options);
        const size_t table = file.rfind("\nxref\n") + 1;
        // Without /Root the trailer names no catalogue, and the 9 inserted into startxref below
        // keeps the loader from reaching the table directly.
        const std::string rootless = ReplaceAll(file, "/Root", "/Roo");
        const size_t trailer = file.find("<<", file.rfind("trailer"));
        // The text of the trailer's dictionary from its opening up to, but without, its closing
        // brackets, with the identifier taken out. Appended after another object it looks like an
        // update that was cut short.
        const std::string withoutID = std::regex_replace(file.substr(trailer, file.find(">>", trailer) - trailer),
                                                         std::regex(R"(/ID ?\[<[0-9a-f]*> ?<[0-9a-f]*>\] ?)"), "");
        const bool isAES256 = encryption[2] == "256";
        // A trailer that is lost takes the information dictionary with it.
        const std::tuple<const char*, std::string, bool, std::u16string_view> damages[] = {
            {"cut before the table", file.substr(0, table), !isAES256, u""},
            {"cut inside the trailer", file.substr(0, file.rfind("/ID")), !isAES256, u"Secret title"},
            {"cut inside the encryption dictionary", file.substr(0, file.find("/Standard") + 9), true, u""},
            {"a trailer that names no catalogue, and no way to it",
             std::string(rootless).insert(rootless.rfind("startxref\n") + 10, "9"), false, u"Secret title"},
            {"an update cut in its trailer, which lost the identifier",
             file + "50 0 obj 1 endobj\ntrailer\n" + withoutID, false, u"Secret title"},
        };
        for (const auto& [name, damaged, isKeyLost, title] : damages) {
            SCOPED_TRACE(name);
            TPDFDocument document;
            const TEngineLoadResult result = document.LoadFromString(damaged, password);
            // A lost key must be reported as such and not as a wrong password, since no password
            // would help. The owner's therefore gives the same answer.
            if (isKeyLost) {
                EXPECT_EQ(result, lrKeyLost);
                EXPECT_FALSE(document.IsLoaded());
                EXPECT_EQ(document.LoadFromString(damaged, u"owner"), lrKeyLost);
                continue;
            }
            ASSERT_EQ(result, lrOkay);
            EXPECT_TRUE(document.Layout().Repaired);
            EXPECT_EQ(document.Security().Encrypted(), TPDFEncrypted::peEncrypted);
            ExpectSample(document, title);
            EXPECT_EQ(document.LoadFromString(damaged, u"owner"), lrOkay);
            EXPECT_EQ(document.LoadFromString(damaged, u"wrong"), lrWrongPassword);

            // The wrong password has just emptied the document, so it is loaded again before it is
            // saved.
            ASSERT_EQ(document.LoadFromString(damaged, password), lrOkay);
            const std::string saved = SaveToString(document);
            EXPECT_THAT(saved, Not(HasSubstr("Secret")));
            ExpectSample(saved, u"owner", title);
            ExpectSample(ThroughQpdf(saved, {"--password=owner", "--decrypt"}), {}, title);
        }
    }
}

TEST(DocumentLoader, ReadsADamagedPlainFileAsPlainWhateverItsObjectsLookLike) {
    // An unrelated dictionary, and an embedded file that is an encrypted document stored as it stands.
    const std::string lookalike = "<< /Filter /Standard /V 2 /R 3 /Length 128 /O <" + std::string(64, '0') + "> /U <" +
                                  std::string(64, '0') + "> /P -4 >>";
    // Object 6 is the dictionary and object 7 the embedded file. Its data contains a header for
    // object 8 and a trailer that names it as encryption, which a search through the whole file
    // comes across and must not take for this file's own.
    const std::string sound = SampleFile(
        {lookalike, StreamText("8 0 obj\n" + lookalike + "\nendobj\ntrailer << /Encrypt 8 0 R /ID [<01> <01>] >>\n",
                               "/Type /EmbeddedFile")});
    const std::string unlinked = sound.substr(0, sound.rfind("startxref"));
    // The streams stay uncompressed, so the misleading text is still readable in the rewritten
    // file.
    const std::string streams = ThroughQpdf(sound, {"--object-streams=generate", "--compress-streams=n"});
    const std::pair<const char*, std::string> cases[] = {
        {"offsets far off", std::string(sound).insert(sound.find("1 0 obj"), "%" + std::string(99, '7') + "\n")},
        {"no startxref", unlinked},
        {"a stream of cross-references with offsets far off",
         std::string(streams).insert(streams.find("1 0 obj"), "%" + std::string(99, '7') + "\n")},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        EXPECT_TRUE(document.Layout().Repaired);
        EXPECT_EQ(document.Security().Encrypted(), TPDFEncrypted::peDecrypted);
        ExpectSample(document);
    }
}

TEST(DocumentWriter, KeepsAnObjectThatTookOverTheNumberOfAnObjectStream) {
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(ThroughQpdf(SampleFile(), {"--object-streams=generate"})), lrOkay);
    // The information dictionary came out of an object stream, and this is that stream's number.
    const int number = document.Objects().FindObj(document.InfoDict()->IndObjNum())->Place().ObjStrNum;
    ASSERT_GT(number, 0);
    // A whole save leaves object streams out, but it must go by what the number holds now and not
    // by what it held when the file was loaded.
    ReplaceObj(document, number, document.Structure().Decode("(successor)"));
    EXPECT_THAT(SaveToString(document), HasSubstr("(successor)"));
}

TEST(DocumentLoader, FindsStreamDataWhateverTheLength) {
    // The data is ten bytes long, so only the first length is right. The others are too short, too
    // long, negative, a reference to the stream itself, the chain below, or no number.
    for (const std::string length : {"10", "3", "99999", "-1", "6 0 R", "7 0 R", "(x)"}) {
        // Object 7 begins a chain of lengths that would overflow the stack if it were followed to its end.
        std::vector<std::string> objects{"<< /Length " + length + " >>\nstream\r\n0123456789\r\nendstream"};
        // For other lengths the loop ends at once. Object 7 names 8, object 8 names 9, and so on
        // up to object 49998, which names one that does not exist.
        for (int next = 8; length == "7 0 R" && next < 50'000; ++next) {
            objects.push_back("<< /Length " + std::to_string(next) + " 0 R >>\nstream\nx\nendstream");
        }
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(SampleFile(objects)), lrOkay);
        EXPECT_EQ(GetObjectAsStream(document, 6), "0123456789") << length;
    }
    // A stream that lost its "endstream" ends with its object; one whose keyword was damaged ends by its length.
    const std::pair<std::string, std::string> lost[] = {{"10", ""},
                                                        {"99999", ""},
                                                        {"-1", ""},
                                                        {"(x)", ""},
                                                        {"7", ""},
                                                        {"10", "\nendstrem"},
                                                        {"10", "\ne\x07dstream  "}};
    // The length 7 is one that could be believed, but no keyword follows the data there, so the
    // end of the object decides and all ten bytes are kept.
    for (const auto& [length, end] : lost) {
        TPDFDocument document;
        const std::string object = "<< /Length " + length + " >>\nstream\n0123456789" + end;
        ASSERT_EQ(document.LoadFromString(SampleFile({object})), lrOkay);
        EXPECT_EQ(GetObjectAsStream(document, 6), "0123456789") << length << end;
    }
}

// Only the word "stream" begins data, never the end of an "endstream". A content stream whose "endstream" and
// "endobj" were misspelt runs on to the next "endstream", which stands after a font dictionary: the font must stay a
// dictionary, or the page's text is drawn in no font.
TEST(DocumentLoader, GivesNoDataToADictionaryThatAStrayEndstreamFollows) {
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    const std::string misspelt = "<< /Length 10 >>\nstream\n0123456789\nenxstream\nenxobj";
    // The content stream's own "endobj" is blanked, so that nothing ends it before the font does.
    const std::string runOn =
        ReplaceAll(SampleFile({misspelt, font + "\nendstream"}), "enxobj\nendobj", "enxobj\n      ");
    const std::tuple<const char*, std::string, bool> cases[] = {
        {"a run-on stream before a stray endstream", runOn, false},
        {"a stray endstream on the dictionary's line", SampleFile({"(six)", font + " endstream"}), false},
        {"the keyword right after the dictionary", SampleFile({"(six)", ReplaceAll(StreamText("x"), ">>\n", ">>")}),
         true},
    };
    for (const auto& [name, file, isStream] : cases) {
        SCOPED_TRACE(name);
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        TPDFObject* object = document.Objects().Obj(7);
        // The word "stream" directly after the closing brackets still begins data; a lone
        // "endstream" after them does not.
        EXPECT_EQ(As<TPDFStream>(object) != nullptr, isStream);
        if (!isStream) {
            const auto* dictionary = As<TPDFDictionary>(object);
            ASSERT_NE(dictionary, nullptr);
            EXPECT_EQ(dictionary->NameValue("BaseFont"), "Helvetica");
        }
    }
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(runOn), lrOkay);
    EXPECT_THAT(GetObjectAsStream(document, 6), ::testing::StartsWith("0123456789\nenxstream"));
}

// A length that runs on to the "endstream" of the next stream would take the objects between for data. Where the
// offsets of a file led astray its lengths are doubted as well, and a line that begins with "endstream" ends the data.
TEST(DocumentLoader, EndsAStreamAtItsOwnEndWhereTheOffsetsLedAstray) {
    const std::string data = "0 g\n0 0 9 9 re f";
    const std::string next = StreamText("1 g");
    // What stands in the file between the first stream's data and the end of the second one's. It
    // has to match the text that SampleFile writes between two objects byte for byte, because its
    // size goes into the wrong length.
    const std::string runOn = "\nendstream\nendobj\n7 0 obj\n" + next.substr(0, next.rfind("\nendstream"));
    const auto fileWith = [&](const std::string& own, size_t length) {
        const std::string stream = "<< /Length " + std::to_string(length) + " >>\nstream\n";
        return SampleFile({stream + own + "\nendstream", next});
    };
    const std::string runningOn = fileWith(data, data.size() + runOn.size());
    const auto unlinked = [](const std::string& file) { return file.substr(0, file.rfind("startxref")); };
    // Here the word stands in the middle of a line, within a comment of the content, and the
    // length is right, so the data must not be cut there.
    const std::string inLine = "0 g % endstream\n0 0 9 9 re f";
    const std::tuple<const char*, std::string, std::string> cases[] = {
        // Data may hold such a line, as an attached file does: what a sound table leads to is believed.
        {"a sound table", runningOn, data + runOn},
        {"a rebuilt table", unlinked(runningOn), data},
        {"an entry that leads to another object",
         EntryDamage(runningOn).With(6, XRefLine(runningOn.find("\n7 0 obj") + 1)), data},
        {"a keyword within a line of a rebuilt table", unlinked(fileWith(inLine, inLine.size())), inLine},
    };
    for (const auto& [name, file, expected] : cases) {
        SCOPED_TRACE(name);
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(file), lrOkay);
        EXPECT_EQ(GetObjectAsStream(document, 6), expected);
        // However far the first stream is taken to reach, the next object must still be found and
        // read on its own.
        EXPECT_EQ(GetObjectAsStream(document, 7), "1 g");
    }
}

TEST(Document, DecodesOnFirstUseAndNumbersNewObjectsAboveAll) {
    TPDFDocument document;
    // The header now says 9 while the table still says 6. Number 6 therefore leads to no object
    // and reads as null, with an error.
    ASSERT_EQ(document.LoadFromString(ReplaceAll(SampleFile({"(six)", "(seven)"}), "6 0 obj", "9 0 obj")), lrOkay);
    // Nothing has asked for object 7 yet, so the summary has dashes where the details of a decoded
    // object would stand.
    EXPECT_THAT(Utf16ToUtf8(IndObjSummary(document)), HasSubstr("7 ------- --------  ------- \r\n"));
    EXPECT_THAT(document.Objects().FindObj(7)->Source(), ContainsRegex("^7 0 obj.\\(seven\\).endobj$"));
    EXPECT_TRUE(GetObjectDecodeError(document, 6));
    EXPECT_EQ(GetObjectSource(document, 6), "null");
    // The highest number in the table is 7, so the new stream gets 8, whatever the stray header
    // says, and /Size becomes 9. Text that is no dictionary does not keep the stream from being
    // made.
    EXPECT_EQ(NewStream(document, "no dictionary", "data"), 8);
    EXPECT_EQ(document.Trailer()->IntValue("Size"), 9);

    const TPDFIndRef* postScript = NewPostScriptXObject(document, "0 0 moveto");
    EXPECT_EQ(postScript->ObjNum, 9);
    EXPECT_EQ(GetObjectAsStream(document, 9), "0 0 moveto");
    const auto* dictionary = As<TPDFStream>(document.Objects().Obj(9))->Dictionary();
    EXPECT_EQ(dictionary->NameValue("Subtype"), "PS");
    EXPECT_EQ(dictionary->NameValue("Filter"), "FlateDecode");
    const std::string listing = IndObjects(document);
    EXPECT_THAT(listing, HasSubstr("7 0 obj\r\n"));
    EXPECT_THAT(listing, ::testing::StartsWith("1 0 obj\r\n"));
    EXPECT_THAT(listing, ::testing::EndsWith("7 0 obj\r\n8 0 obj\r\n9 0 obj\r\n"));
}

TEST(Document, CompactsIntoTheDataStoreWithoutLosingChanges) {
    const ScratchFolder folder;
    {
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(SampleFile()), lrOkay);
        // A store that cannot be created, as its folder does not exist, is refused and leaves no
        // name behind.
        EXPECT_FALSE(document.Objects().Store().SetTempFileName(Utf8ToUtf16(folder.Path("no/such"))));
        EXPECT_EQ(document.Objects().Store().TempFileName(), u"");
        ASSERT_TRUE(document.Objects().Store().SetTempFileName(Utf8ToUtf16(folder.Path("store"))));
        EXPECT_EQ(document.Objects().Store().TempFileName(), Utf8ToUtf16(folder.Path("store")));
        const int number = NewStream(document, "", "");
        // The second round changes an object that was already moved to the store. Both the store
        // and the update must then hold the new data, though the object is no longer decoded in
        // memory.
        for (const char fill : {'a', 'b'}) {
            As<TPDFStream>(document.Objects().Obj(number))->SetStream(std::string(2000, fill));
            ASSERT_TRUE(document.Compact());
            EXPECT_FALSE(document.Objects().FindObj(number)->IsDecoded());
            EXPECT_THAT(ReadFile(folder.Path("store")), HasSubstr(std::string(2000, fill)));
            EXPECT_THAT(AppendToString(document, AppendMode::UpdateAlone), HasSubstr(std::string(2000, fill)));
        }
        ExpectSample(document);
        document.Feature<TilingPatterns>();
        // Patterns hold pointers to decoded streams, such as CS, which compacting would leave
        // dangling, so the document refuses once it has this feature.
        EXPECT_FALSE(document.Compact());
    }
    // The document went out of scope above, and its store must have left the folder with it.
    EXPECT_TRUE(folder.Names().empty());
}

TEST(Document, WritesBackWhatAnUnknownHandlerEncrypted) {
    // One handler has an unknown name, the other the standard name with a version that is not
    // supported.
    for (const auto& [handler, more] : {std::pair{"/Other", ""}, {"/Standard", " /V 7"}}) {
        const std::string file =
            ReplaceAll(SampleFile(), "/Info", std::string("/Encrypt << /Filter ") + handler + more + " >> /Info");
        // A trailer cut short keeps the dictionary that it names as it stands.
        for (const std::string& damaged : {file, file.substr(0, file.rfind(">>"))}) {
            SCOPED_TRACE(damaged.substr(damaged.rfind("trailer")));
            TPDFDocument document;
            ASSERT_EQ(document.LoadFromString(damaged), lrOkay);
            EXPECT_EQ(document.Security().Encrypted(), TPDFEncrypted::peUnknownEncryption);
            // Without a key the contents can be neither decrypted nor encrypted anew. Strings are
            // written as they were read, together with the dictionary that another program needs
            // to open them.
            EXPECT_FALSE(document.Security().Decrypt() || document.Security().Encrypt({}));
            EXPECT_THAT(SaveToString(document), ContainsRegex(std::string("Secret title.*/Filter ") + handler));
        }
    }
}

TEST(Document, RaisesItsVersionButNeverLowersIt) {
    TPDFDocument document;
    document.CreateBlank();
    // A blank document starts at 1.4, so 1.6 raises it and 1.5 changes nothing. The last two are
    // not one digit, a point and one digit, and must not pass for higher versions.
    for (const char* version : {"1.6", "1.5", "1.10", "17"}) document.SetMinimumVersion(version);
    EXPECT_EQ(document.Version(), "1.6");
    // The entry holds a name instead of a dictionary, so setting the level has to replace it.
    document.RootDict()->AddName("Extensions", "Old");
    SetExtensionLevel(document, "8");
    EXPECT_EQ(Trim(ReplaceAll(document.RootDict()->Get("Extensions")->Output(), "\n", " ")),
              "<< /ADBE << /BaseVersion /1.7 /ExtensionLevel 8 >> >>");
}

TEST(Document, MakesATilingPatternOfAFormOnce) {
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(SampleFile({StreamText("n", "/Subtype /Form /BBox [1 2 11 22]")})), lrOkay);
    const TPDFStream& form = *As<TPDFStream>(document.Objects().Obj(6));
    const TPDFTilingPattern* pattern = document.Feature<TilingPatterns>().NewTilingPattern("dots", form);
    ASSERT_NE(pattern, nullptr);
    // The step is the height of the form's box, 22 - 2.
    EXPECT_EQ(NumberOf(Find(pattern->CS, "YStep")), 20);
    // The pattern works on a copy of the form's dictionary: the entry that makes a form is taken
    // out of the copy and stays in the original. The matrix set below must not reach the form
    // either.
    EXPECT_TRUE(Find(pattern->CS, "Subtype") == nullptr && form.Dictionary()->Has("Subtype"));
    // A name that is already taken gives null instead of a second pattern.
    EXPECT_EQ(document.Feature<TilingPatterns>().NewTilingPattern("dots", form), nullptr);

    const TilingPatterns& patterns = document.Feature<TilingPatterns>();
    EXPECT_EQ(patterns.GetTilingPattern("dots"), pattern);
    EXPECT_FALSE(patterns.HasTilingPattern("Dots"));
    pattern->SetMatrix(2, 0, 0, 2, 5, 6.5);
    EXPECT_EQ(Find(pattern->CS, "Matrix")->Output(), "[ 2 0 0 2 5 6.5 ]");
    EXPECT_FALSE(form.Dictionary()->Has("Matrix"));
}

TEST(Document, TellsWhetherOptionalContentIsShown) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"/OFF [6 0 R]", false},
        {"/BaseState /OFF", false},
        {"/BaseState /OFF /ON [6 0 R]", true},
        {"/OFF [6 0 R] /AS [<< /Event /View /OCGs [6 0 R] >>]", true},
        {"/OFF [6 0 R] /AS [<< /Event /Print /OCGs [6 0 R] >>]", false},
    };
    TPDFDocument document;
    ASSERT_EQ(document.LoadFromString(SampleFile({"<< /Name (A) /Usage << /Print << /PrintState /OFF >> >> >>"})),
              lrOkay);
    TPDFIndRef* group = document.Structure().NewIndirectRef(6);
    for (const auto& [config, isVisible] : cases) {
        // Each round replaces the whole configuration in the same document, so the answer must
        // come from the current catalogue and not from an earlier round. The group stays object 6
        // throughout.
        document.RootDict()->Add("OCProperties", document.Structure().Decode("<< /D << " + config + " >> >>"));
        EXPECT_EQ(GetOCGVisible(document, group), isVisible) << config;
    }
    // Printing is decided by the group's own usage dictionary, which switches it off, so this call
    // needs no document.
    EXPECT_FALSE(GetOCGPrintable(group));
}

}  // namespace
}  // namespace quorio::pdf
