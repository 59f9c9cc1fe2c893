#include "ui/wx/wx_clipboard.h"

#include <gtk/gtk.h>

#include <string>

#include "platform/errors.h"

namespace ui::wx {

namespace {

// What GTK serves until it calls Forget: the clipboard was replaced or taken over.
struct TServed {
  std::string Text;
  std::shared_ptr<bool> Held;
};

void Give(GtkClipboard*, GtkSelectionData* data, guint, gpointer served) {
  const std::string& text = static_cast<TServed*>(served)->Text;
  gtk_selection_data_set_text(data, text.c_str(), static_cast<gint>(text.size()));
}

void Forget(GtkClipboard*, gpointer served) {
  *static_cast<TServed*>(served)->Held = false;
  delete static_cast<TServed*>(served);
}

GtkClipboard* Clipboard() {
  return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

}  // namespace

void WxClipboard::SetText(const std::string& text) {
  // Every text form a pasting program may ask for (UTF8_STRING, STRING, text/plain ...).
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, 0);
  gint count = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
  gtk_target_list_unref(list);
  auto* served = new TServed{text, std::make_shared<bool>(true)};
  std::shared_ptr<bool> held = served->Held;
  // What was served before is forgotten first, through its own Forget.
  const gboolean owned = gtk_clipboard_set_with_data(
      Clipboard(), targets, static_cast<guint>(count), Give, Forget, served);
  gtk_target_table_free(targets, count);
  if (!owned) {
    delete served;
    throw platform::Exception("The clipboard cannot be had");
  }
  FHeld = held;
}

void WxClipboard::HandToManager() {
  gtk_clipboard_set_can_store(Clipboard(), nullptr, 0);
  gtk_clipboard_store(Clipboard());
}

}  // namespace ui::wx
