/*
 * Turns a TGlyph into a 16×16 button bitmap from the stock wx art provider; a glyph without stock
 * art gives the null bitmap.
 */
#include "ui/wx/glyphs.h"

#include <wx/artprov.h>

namespace ui::wx {

namespace {

// TGlyph::None and any value not listed fall through to an empty id. Some glyphs share art: Ok and
// CheckAll both get the tick mark, and Cancel and UncheckAll both get the cross mark.
wxArtID ArtFor(TGlyph glyph) {
  switch (glyph) {
    case TGlyph::None:
      break;
    case TGlyph::New:
      return wxART_NEW;
    case TGlyph::Open:
      return wxART_FILE_OPEN;
    case TGlyph::Save:
      return wxART_FILE_SAVE;
    case TGlyph::SaveAs:
      return wxART_FILE_SAVE_AS;
    case TGlyph::Add:
      return wxART_PLUS;
    case TGlyph::Edit:
      return wxART_EDIT;
    case TGlyph::Print:
      return wxART_PRINT;
    case TGlyph::Find:
      return wxART_FIND;
    case TGlyph::List:
      return wxART_REPORT_VIEW;
    case TGlyph::Ok:
      return wxART_TICK_MARK;
    case TGlyph::Cancel:
      return wxART_CROSS_MARK;
    case TGlyph::Undo:
      return wxART_UNDO;
    case TGlyph::Import:
      return wxART_GO_DOWN;
    case TGlyph::Duplicates:
      return wxART_COPY;
    case TGlyph::Groups:
      return wxART_FOLDER;
    case TGlyph::CheckAll:
      return wxART_TICK_MARK;
    case TGlyph::UncheckAll:
      return wxART_CROSS_MARK;
    case TGlyph::Renew:
      return wxART_REDO;
  }
  return {};
}

}  // namespace

wxBitmap GlyphBitmap(TGlyph glyph) {
  wxArtID art = ArtFor(glyph);
  // An empty id means there is no art, so the provider is not asked.
  if (art.empty()) return wxNullBitmap;
  return wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16));
}

}  // namespace ui::wx
