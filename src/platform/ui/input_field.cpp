/*
 * Keeps the text within its character limit and reports edits. Scene loading and setText() both go
 * through setTextWithoutNotify(), which cuts, stores and mirrors the text; setText() adds the
 * event.
 */
#include "platform/ui/input_field.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::ui {

void InputField::reflect(TypeBuilder<InputField>& t) {
  t.field("characterLimit", &InputField::characterLimit)
      .field("readOnly", &InputField::readOnly)
      .field("textComponent", &InputField::textComponent)
      .property<std::string>("text", &InputField::text, &InputField::setTextWithoutNotify)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit);
}

std::string limitCharacters(std::string text, int limit) {
  if (limit <= 0) return text;
  int characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes look like 10xxxxxx, so only the first byte of a character counts.
    // With limit 2, "aéb" is cut at byte 3, just before the b.
    bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    if (!continuation && ++characters > limit) {
      text.resize(i);
      break;
    }
  }
  return text;
}

void InputField::setTextWithoutNotify(std::string text) {
  text_ = limitCharacters(std::move(text), characterLimit);
  if (textComponent) textComponent->text = text_;
}

void InputField::setText(std::string text) {
  std::string before = text_;
  setTextWithoutNotify(std::move(text));
  // Compared after the cut, so text added past the limit fires nothing.
  if (text_ != before) onValueChanged.invoke(text_, &runtime().log());
}

void InputField::endEdit() { onEndEdit.invoke(text_, &runtime().log()); }

}  // namespace bv::ui
