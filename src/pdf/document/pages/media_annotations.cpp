/*
 * Adds annotations that carry a drawing, a Flash movie, a 3D model or the icon of an attached
 * file. The first three read their source to the end, wrap the bytes in a typed stream and hang
 * that stream below the annotation, by way of a file specification for drawings and movies. The
 * attachment icon refers to a file that is embedded already and only adds its look. Without a
 * selected page each returns before it reads or creates anything.
 */
#include "pdf/document/pages/media_annotations.h"

#include "base/unicode.h"
#include "pdf/document/pages/page_references.h"
#include "pdf/objects/text_strings.h"
#include "pdf/objects/text_utilities.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kFlashType = "application/x-shockwave-flash";

TPDFStream* NewContentStream(TPDFStructure& store, std::string content, std::string_view type,
                             std::string_view subtype) {
    TPDFStream* stream = store.NewStream(std::move(content), true);
    stream->Dictionary()->AddName("Type", type);
    stream->Dictionary()->AddName("Subtype", subtype);
    return stream;
}

/// Makes a file specification and then its stream indirect, and gives a reference to the first.
TPDFIndRef* EmbedFile(TPDFStructure& store, std::string_view name, TPDFStream& file) {
    TPDFDictionary* fileSpec = store.NewDictionary("Filespec");
    TPDFIndRef* reference = store.MakeIndirect(fileSpec);
    fileSpec->AddString("F", name);
    // A stream cannot be a direct object in a PDF file, so the specification holds a reference to
    // it.
    fileSpec->AddDictionary("EF")->Add("F", store.MakeIndirect(&file));
    return reference;
}

TPDFDictionary* NewFlashRendition(TPDFStructure& store, std::string movie, std::string_view fileName) {
    // Has to be taken before the next line moves the bytes out of `movie`.
    const auto size = static_cast<double>(movie.size());
    TPDFStream* file = NewContentStream(store, std::move(movie), "EmbeddedFile", kFlashType);
    file->Dictionary()->AddDictionary("Params")->AddNumber("Size", size);

    TPDFDictionary* clip = store.NewDictionary("MediaClip");
    clip->AddName("S", "MCD");
    clip->AddString("N", "Media clip for Flash Insert");
    clip->AddString("CT", kFlashType);
    // Lets the viewer write the movie to a temporary file, which it may need to do to hand it to a
    // player.
    clip->AddDictionary("P")->AddString("TF", "TEMPACCESS");
    clip->Add("D", EmbedFile(store, fileName, *file));

    TPDFDictionary* rendition = store.NewDictionary();
    rendition->AddName("S", "MR");
    rendition->AddString("N", "Rendition for Flash Insert");
    // The nesting is fixed by the format: the rendition holds the clip, the clip the file
    // specification, and that the embedded movie.
    rendition->Add("C", clip);
    return rendition;
}

// Gives the key in the annotation's /AA under which a viewer looks for the event; an unknown
// number ends up at "PV", the page becoming visible.
std::string_view TriggerKey(MovieTrigger trigger) {
    if (trigger == MovieTrigger::CursorEntry) return "E";
    return trigger == MovieTrigger::MouseDown ? "D" : "PV";
}

TPDFStream& NewIconForm(TPDFStructure& store, const IconDrawing& icon, double opacity) {
    TPDFDictionary* state = store.NewDictionary("ExtGState");
    state->AddName("SMask", "None");
    // /ca applies to fills and /CA to lines, so both are needed for the whole icon to fade evenly.
    state->AddNumber("ca", opacity);
    state->AddNumber("CA", opacity);
    const std::string name = "Quor_PDFGS" + NewUniqueID();
    // The name has to be the one under which the state is added to the form's resources below. An
    // icon without content gives an empty form, which draws nothing.
    const std::string content = icon.Content.empty() ? "" : "q /" + name + " gs " + icon.Content + " Q";
    TPDFStream* form = NewAppearanceForm(store, content, icon.Width, icon.Height, FormStorage::Compressed);
    AddFormResource(*form, "ExtGState", name, store.MakeIndirect(state));
    return *form;
}

}  // namespace

void AddSVGAnnotation(TPDFPageTree& pages, const PageBox& box, Stream& source, std::string_view title) {
    constexpr int kPushButton = 1 << 16;
    if (pages.ThisPage() == nullptr) return;
    TPDFStructure& store = pages.Structure();
    TPDFStream* file = NewContentStream(store, source.ReadToEnd(), "EmbeddedFile", "image/svg+xml");
    // Only the labels that people see are converted. /StartResource, the key in /Names and the
    // file name keep the bytes of `title`, because the viewer finds the drawing by comparing the
    // first two.
    const std::string label = WideToPDFDocBytes(DecodeCodePage(title));

    TPDFDictionary* annotation = NewAnnotation(store, "SVG", box);
    annotation->AddString("T", label);
    annotation->AddString("TU", label);
    annotation->AddString("StartResource", title);
    annotation->AddDictionary("Resources")
        ->Add("Names", store.NewArray({store.NewString(title), EmbedFile(store, title, *file)}));
    annotation->AddNumber("F", kAnnotPrint);
    annotation->AddName("H", "P");
    annotation->AddName("FT", "Btn");
    annotation->AddNumber("Ff", kPushButton);
    InsertAnnotation(pages, *annotation);
}

void AddSWFAnnotation(TPDFPageTree& pages, const PageBox& box, Stream& source, std::u16string_view title,
                      std::string_view fileName, MovieTrigger trigger) {
    constexpr int kPlay = 0;
    if (pages.ThisPage() == nullptr) return;
    // Read before anything is built, so that a stream that throws leaves no half-finished
    // annotation on the page.
    std::string movie = source.ReadToEnd();
    TPDFStructure& store = pages.Structure();
    TPDFDictionary* screen = NewAnnotation(store, "Screen", box);
    screen->AddText("T", title);
    screen->AddNumber("F", kAnnotPrint);

    TPDFDictionary* action = store.NewDictionary();
    action->AddName("S", "Rendition");
    action->AddNumber("OP", kPlay);
    // Annotation and action refer to each other. Inserting the annotation gives the reference that
    // the action needs, so this comes before the action is attached to it.
    action->Add("AN", InsertAnnotation(pages, *screen));
    // /A plays the movie when the annotation is clicked, whatever the trigger is. The action is
    // made indirect here because the /AA entry below refers to the same object.
    screen->Add("A", store.MakeIndirect(action));
    screen->Add("P", PageRef(pages));
    screen->AddDictionary("AA")->Add(TriggerKey(trigger), ReferenceTo(action));
    action->Add("R", NewFlashRendition(store, std::move(movie), fileName));
}

void AddU3DAnnotation(TPDFPageTree& pages, const PageBox& box, Stream& source, int options) {
    constexpr std::string_view kActiveWhilePageIsOpen = "<</A/PO/DIS/I>>";
    if (pages.ThisPage() == nullptr) return;
    TPDFStructure& store = pages.Structure();
    TPDFDictionary* annotation = NewAnnotation(store, "3D", box);
    annotation->AddNumbers("Border", {0, 0, 0});
    annotation->AddNumber("F", kAnnotPrint);
    // The model starts when the page is opened, and stays loaded when it is deactivated.
    annotation->Add("3DA", store.Decode(kActiveWhilePageIsOpen));
    // Only this one bit counts: options 1 and 3 give true, 0 and 2 give false.
    annotation->AddBoolean("3DI", (options & kModelInteractive) != 0);
    annotation->Add("3DD", store.MakeIndirect(NewContentStream(store, source.ReadToEnd(), "3D", "U3D")));
    InsertAnnotation(pages, *annotation);
    // The empty form has the size of the box and shows nothing by itself; what is seen comes from
    // the viewer once the model runs.
    SetAppearance(*annotation, *NewAppearanceForm(store, "", box.Width, box.Height));
}

void AddLinkToEmbeddedFile(TPDFPageTree& pages, const PageBox& box, TPDFIndRef* fileSpec, const AttachmentLook& look) {
    if (pages.ThisPage() == nullptr || fileSpec == nullptr) return;
    TPDFDictionary* annotation = NewAnnotation(pages.Structure(), "FileAttachment", box, FirstCorner::UpperLeft);
    // Makes a new reference from the numbers, so the caller's own reference object is not put into
    // the annotation.
    annotation->AddReference("FS", fileSpec->ObjNum, fileSpec->GenNum);
    annotation->AddText("Contents", look.Contents);
    annotation->AddText("T", look.Title);
    // 30 percent of transparency is an opacity of 0.7. Dividing by 100.0 avoids integer division,
    // which would give 0 for anything below 100.
    const double opacity = 1 - look.Transparency / 100.0;
    // Without a form the viewer draws its own icon, and /CA tells it the opacity. With a form the
    // opacity is in the form's graphics state instead.
    if (look.Icon == AttachmentIcon::ViewersOwn) {
        annotation->AddNumber("CA", opacity);
    } else {
        const IconDrawing icon = DrawAttachmentIcon(look.Icon);
        if (!icon.Name.empty()) annotation->AddName("Name", icon.Name);
        SetAppearance(*annotation, NewIconForm(pages.Structure(), icon, opacity));
    }
    InsertAnnotation(pages, *annotation);
}

}  // namespace quorio::pdf
