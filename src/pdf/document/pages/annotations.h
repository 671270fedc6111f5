// The annotations of the selected page (ISO 32000, 12.5): what all kinds share.
//
// An annotation is an indirect dictionary that the page lists in /Annots. Its look, where it brings one, is a form
// under /AP /N, which a viewer stretches over its /Rect. The kinds have headers of their own: markup_annotations.h,
// free_text.h, media_annotations.h and links.h. They take a box in points by its upper left corner, and add nothing
// while no page is selected.
//
// Annotations and forms belong to the document's store; a reference that is given lives as long. Nothing declared here
// throws; the headers of the kinds say what theirs throw.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/pages/page_tree.h"
#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

/// Counted from 0. False when there is no such annotation.
bool DeleteAnnotation(TPDFPageTree& pages, int index);
/// Takes out the references to dictionaries that are of another /Type or have no /Rect. Always gives false.
bool CheckPageAnnots(TPDFPageTree& pages);

// For the makers of annotations.

/// Values of /F.
inline constexpr int kAnnotInvisible = 1;
inline constexpr int kAnnotPrint = 4;
inline constexpr int kAnnotNoZoom = 8;
inline constexpr int kAnnotNoRotate = 16;

/// The corner with which a /Rect begins. Readers take either.
enum class FirstCorner { LowerLeft, UpperLeft };

/// A direct dictionary with /Type, /Subtype and /Rect.
TPDFDictionary* NewAnnotation(TPDFStructure& store, std::string_view subtype, const PageBox& box,
                              FirstCorner corner = FirstCorner::LowerLeft);
/// Lists the annotation last on the selected page, of which there must be one, and gives a reference to it. A direct
/// annotation becomes an indirect object first.
TPDFIndRef* InsertAnnotation(TPDFPageTree& pages, TPDFDictionary& annotation);

enum class FormStorage { Plain, Compressed };

/// A form of that size at the origin, not yet indirect.
TPDFStream* NewAppearanceForm(TPDFStructure& store, std::string content, double width, double height,
                              FormStorage storage = FormStorage::Plain);
/// Makes `form`, made indirect if it is not, what the annotation normally looks like, in place of its whole /AP.
void SetAppearance(TPDFDictionary& annotation, TPDFStream& form);
/// Lists `object` under that name among the form's own resources.
void AddFormResource(TPDFStream& form, std::string_view category, std::string_view name, TPDFIndRef* object);

}  // namespace quorio::pdf
