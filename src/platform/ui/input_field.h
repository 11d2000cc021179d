#pragma once
// InputField: a line of text a person types. Setting the text fires onValueChanged (the
// new text) when it differs; endEdit() fires onEndEdit (the text) as when the keyboard
// closes. characterLimit > 0 cuts longer text, counting characters (UTF-8 code points),
// never splitting one. The text is mirrored into textComponent when one is set.

#include <string>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace bv::ui {

class InputField : public Selectable {
  BV_COMPONENT(InputField, Selectable)
 public:
  int characterLimit = 0;
  bool readOnly = false;
  Ref<Text> textComponent;
  Event onValueChanged;
  Event onEndEdit;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  void setTextWithoutNotify(std::string text);
  void endEdit();

  static void reflect(TypeBuilder<InputField>& t);

 private:
  std::string text_;
};

// The first `limit` UTF-8 characters of `text` (all of it when limit <= 0).
std::string limitCharacters(std::string text, int limit);

}  // namespace bv::ui
