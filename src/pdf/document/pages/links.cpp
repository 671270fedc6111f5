/*
 * Builds link annotations on the selected page, and the scripts that the page runs by itself. Each
 * kind of link first makes its target, an action or a destination, and then ends in AddLink, which
 * puts the annotation on the page, or does nothing while no page is selected. Links to other files
 * get their action from NewFileAction, which writes the file name as given.
 * ConvertToFileSpecString is a separate step that turns a system path into such a name.
 */
#include "pdf/document/pages/links.h"

#include <algorithm>

#include "pdf/document/object_text.h"
#include "pdf/document/pages/page_references.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

/// `target` is an action under "A" or a destination under "Dest".
void AddLink(TPDFPageTree& pages, const LinkArea& area, TPDFObject* target, std::string_view key = "A") {
    if (pages.ThisPage() == nullptr) return;
    TPDFDictionary* link = NewAnnotation(pages.Structure(), "Link", area.Box, FirstCorner::UpperLeft);
    link->AddNumbers("Border", {0, 0, area.HasBorder ? 1.0 : 0.0});
    link->Add(key, target);
    InsertAnnotation(pages, *link);
}

DestinationView ViewFromHeight(double position) {
    return {.Type = DestinationType::XYZ, .Top = position};
}

TPDFDictionary* NewFileAction(TPDFStructure& store, std::string_view kind, const LinkedFile& file) {
    TPDFDictionary* action = NewAction(store, kind);
    // The name goes in twice: /UF can hold all of Unicode, while /F has the narrow form for
    // readers that know only the older entry.
    TPDFDictionary* fileSpec = action->AddDictionary("F");
    fileSpec->AddText("UF", file.FileName);
    fileSpec->AddString("F", WideToAnsi(file.FileName));
    action->AddBoolean("NewWindow", file.NewWindow);
    return action;
}

// Fills in a dictionary that the caller supplies, so that it serves both a new action for a link
// and one that already hangs in the page's /AA.
void MakeScriptAction(TPDFDictionary& action, std::u16string_view script, TPDFStorageMode mode) {
    action.AddName("Type", "Action");
    action.AddName("S", "JavaScript");
    action.Add("JS", NewStoredValue(*action.Owner(), EncodeTextString(script), mode));
}

// Looks at the colon alone, so any first character passes for a drive letter.
bool HasDrive(std::u16string_view path) {
    return path.size() >= 2 && path[1] == u':';
}

std::u16string WithSlashes(std::u16string_view path) {
    std::u16string result(path);
    std::replace(result.begin(), result.end(), u'\\', u'/');
    return result;
}

// Makes two spellings of a path comparable: c:\Docs\a.pdf becomes C:/Docs/a.pdf. Only the drive
// letter changes case, so Docs and docs still count as different folders.
std::u16string ComparablePath(std::u16string_view path) {
    std::u16string result = WithSlashes(path);
    if (HasDrive(result) && result[0] >= u'a' && result[0] <= u'z') result[0] -= u'a' - u'A';
    return result;
}

std::u16string WithDriveAsFolder(std::u16string_view path) {
    // C:\a.pdf turns into C:/a.pdf, loses its colon and gets a slash in front: /C/a.pdf. A path
    // without a drive comes back as it is, backslashes included.
    return HasDrive(path) ? u'/' + WithSlashes(path).erase(1, 1) : std::u16string(path);
}

}  // namespace

void AddLinkToWeb(TPDFPageTree& pages, const LinkArea& area, std::string_view link) {
    TPDFDictionary* action = NewAction(pages.Structure(), "URI");
    action->AddString("URI", link);
    AddLink(pages, area, action);
}

void AddLinkToPage(TPDFPageTree& pages, const LinkArea& area, int page, double position) {
    TPDFIndRef* target = CreatePageRef(pages, page);
    if (target == nullptr) return;
    TPDFDictionary* action = NewAction(pages.Structure(), "GoTo");
    // Within the document a destination names its page by reference, so the link keeps its target
    // when pages before it come or go.
    action->Add("D", CreateDestination(pages.Structure(), target, ViewFromHeight(position)));
    AddLink(pages, area, action);
}

void AddLinkToDestination(TPDFPageTree& pages, const LinkArea& area, const TPDFArray* destination) {
    if (destination == nullptr) return;
    TPDFObject* reference = ReferenceTo(destination);
    // A direct array has no object number to refer to, so the link gets a copy of its own.
    AddLink(pages, area, reference != nullptr ? reference : CopyObject(pages.Structure(), *destination), "Dest");
}

void AddLinkToJavaScript(TPDFPageTree& pages, const LinkArea& area, std::u16string_view script, TPDFStorageMode mode) {
    // AddLink checks this as well, but only after the script would have been encoded and stored.
    if (pages.ThisPage() == nullptr) return;
    TPDFDictionary* action = pages.Structure().NewDictionary();
    MakeScriptAction(*action, script, mode);
    AddLink(pages, area, action);
}

void AddLinkToFile(TPDFPageTree& pages, const LinkArea& area, const LinkedFile& file, int page, double position) {
    AddLinkToFileEx(pages, area, file, page, ViewFromHeight(position));
}

void AddLinkToFileEx(TPDFPageTree& pages, const LinkArea& area, const LinkedFile& file, int page,
                     const DestinationView& view) {
    TPDFStructure& store = pages.Structure();
    TPDFDictionary* action = NewFileAction(store, "GoToR", file);
    // A destination in another file has no page object to refer to and gives the page's index from
    // 0 instead: page 1 is written as 0.
    action->Add("D", CreateDestination(store, store.NewNumeric(page - 1.0), view));
    AddLink(pages, area, action);
}

void AddLinkToFileDest(TPDFPageTree& pages, const LinkArea& area, const LinkedFile& file,
                       std::u16string_view namedDest) {
    TPDFDictionary* action = NewFileAction(pages.Structure(), "GoToR", file);
    action->AddText("D", namedDest);
    AddLink(pages, area, action);
}

void AddLinkToLocalFile(TPDFPageTree& pages, const LinkArea& area, const LinkedFile& file) {
    AddLink(pages, area, NewFileAction(pages.Structure(), "Launch", file));
}

void PageActionJavaScript(TPDFPageTree& pages, std::string_view actionType, std::u16string_view script,
                          TPDFStorageMode mode) {
    if (pages.ThisPage() == nullptr) return;
    MakeScriptAction(*pages.ThisPage()->EnsureDictionary("AA")->EnsureDictionary(actionType), script, mode);
}

std::u16string GetPageJavaScript(TPDFPageTree& pages, std::string_view actionType) {
    // Follows the path that PageActionJavaScript writes, /AA and then the action, but creates
    // neither.
    return ActionScript(Find(Find(pages.ThisPage(), "AA"), actionType));
}

std::u16string ConvertToFileSpecString(std::u16string_view fileName, std::u16string_view absolutePath) {
    if (absolutePath.empty()) return WithDriveAsFolder(fileName);
    const std::u16string name = ComparablePath(fileName);
    const std::u16string base = ComparablePath(absolutePath);

    // The folders in common end at the last slash before the two paths part.
    const auto parting = std::mismatch(name.begin(), name.end(), base.begin(), base.end()).first;
    // Going back to a slash matters when the paths part inside a name: C:/docs/ab.pdf and
    // C:/docs/ac.pdf share "C:/docs/a", but only "C:/docs/" is a folder.
    const size_t lastSlash = std::u16string_view(name.begin(), parting).rfind(u'/');
    // Paths on different drives part at their first character and end here.
    if (lastSlash == name.npos) return WithDriveAsFolder(name);

    std::u16string relative;
    // Each slash left in the base is one folder to climb out of. For C:/docs/a/x.pdf seen from
    // C:/docs/b/y.pdf the last common slash is at 7, "b/y.pdf" has one slash, and the result is
    // "../" and "a/x.pdf".
    for (const char16_t character : base.substr(lastSlash + 1)) {
        if (character == u'/') relative += u"../";
    }
    return relative + name.substr(lastSlash + 1);
}

}  // namespace quorio::pdf
