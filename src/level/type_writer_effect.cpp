/*
 * Enabling the object empties its text and starts a routine that appends one character, waits, and
 * repeats until the string is used up.
 */
#include "level/type_writer_effect.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/ui/text.h"

namespace bv {

void TypeWriterEffect::onEnable() {
  if (auto* text = gameObject().getComponent<ui::Text>()) text->text.clear();
  ShowText();
}

void TypeWriterEffect::ShowText() { startRoutine(Type(), "Type"); }

Routine TypeWriterEffect::Type() {
  // Typing runs over many frames, so it works on a copy that a change to mystring cannot disturb.
  const std::string full = mystring;
  for (char c : full) {
    if (auto* text = gameObject().getComponent<ui::Text>()) text->text.push_back(c);
    co_await wait(kCharacterSeconds);
  }
}

void TypeWriterEffect::reflect(TypeBuilder<TypeWriterEffect>& t) {
  t.field("mystring", &TypeWriterEffect::mystring).method("ShowText", &TypeWriterEffect::ShowText);
}

}  // namespace bv
