// Our drawings of the small pictures that stand for a note or an attached file. They need no resources. The names are
// views of constant text, and nothing here throws.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

/// The numbers are those that callers pass.
enum class NoteIcon { Note, Comment, Help, Insert, Key, NewParagraph, Paragraph };
enum class AttachmentIcon { PushPin, Sheet, ViewersOwn, Graph, Paperclip, Tag, WhiteSquare };

struct IconDrawing {
    std::string_view Name;  ///< the annotation's /Name; empty for none
    double Width = 0;
    double Height = 0;
    std::string Backdrop;  ///< a path to be filled white first; may be empty
    std::string Content;
};

/// Painted in the current colours and line width. A value outside the enumeration gives the first icon.
IconDrawing DrawNoteIcon(NoteIcon icon);
/// Sets its own colours. ViewersOwn and values outside the enumeration have no content.
IconDrawing DrawAttachmentIcon(AttachmentIcon icon);

}  // namespace quorio::pdf
