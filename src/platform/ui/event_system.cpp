/*
 * Operates widgets by path in a fixed sequence: locate() finds the object, canUse() checks the
 * widget and then everything above it through reachable(), finish() logs the outcome, and only
 * then is the widget changed. The first check that fails produces the reason, which travels back
 * unchanged in the ClickResult. Logging comes before the change so that the trace line precedes
 * whatever the widget's listeners log.
 */
#include "platform/ui/event_system.h"

#include <cmath>
#include <sstream>

#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace bv::ui {

namespace {

// Stream formatting keeps the log short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The highest object on the way up that is switched off itself.
const GameObject* switchedOff(const GameObject& object) {
  const GameObject* off = nullptr;
  for (const GameObject* o = &object; o; o = o->parentObject()) {
    // Overwritten at each level, so the last one kept is nearest the root.
    if (!o->activeSelf()) off = o;
  }
  return off;
}

}  // namespace

ClickResult EventSystem::locate(std::string_view path, GameObject*& found) const {
  found = nullptr;
  std::string shown(path);
  if (path.empty()) return ClickResult::refused("no object path given");
  // A bare name is matched against all objects instead of stopping at the first, because a second
  // active match has to be detected. Inactive namesakes do not count.
  if (path.find('/') == std::string_view::npos) {
    int matches = 0;
    for (GameObject* o : runtime_.objectsInScenes()) {
      if (o->name() == path && o->activeInHierarchy()) {
        found = found ? found : o;
        ++matches;
      }
    }
    if (matches > 1) {
      found = nullptr;
      return ClickResult::refused("'" + shown + "' names " + std::to_string(matches) +
                                  " active objects; give its path");
    }
  } else {
    found = runtime_.find(path);
  }
  if (found) return ClickResult::done();
  // Nothing active matched; this second lookup only serves to tell an inactive object from a
  // missing one. If Canvas/Menu is off, the reason for Play reads "Canvas/Menu/Play is inactive
  // (Canvas/Menu is switched off)".
  if (GameObject* hidden = runtime_.findIncludingInactive(path)) {
    std::string reason = hidden->path() + " is inactive";
    const GameObject* off = switchedOff(*hidden);
    if (off && off != hidden) reason += " (" + off->path() + " is switched off)";
    return ClickResult::refused(reason);
  }
  return ClickResult::refused(shown + ": no such object");
}

ClickResult EventSystem::reachable(const GameObject& object) const {
  std::string path = object.path();
  // Goes false above a group with ignoreParentGroups. Only the group checks end there: the walk
  // itself continues to the root, because a disabled Canvas higher up still hides the widget.
  bool groupsApply = true;
  for (const GameObject* o = &object; o; o = o->parentObject()) {
    if (groupsApply) {
      bool stop = false;
      for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
        // A disabled group neither refuses the widget nor stops the groups above it from counting.
        if (!g->enabled()) continue;
        if (!g->blocksRaycasts) {
          return ClickResult::refused(path + " is blocked by canvas group on " + o->path());
        }
        if (!g->interactable) {
          return ClickResult::refused(path + " is not interactable: canvas group on " +
                                      o->path());
        }
        if (g->alpha() <= 0.0f) {
          return ClickResult::refused(path + " is not visible: canvas group on " + o->path() +
                                      " has alpha 0");
        }
        // Collected rather than acted on at once, so that other groups on the same object are
        // still checked.
        stop = stop || g->ignoreParentGroups;
      }
      if (stop) groupsApply = false;
    }
    for (const Canvas* c : o->getComponents<Canvas>()) {
      if (!c->enabled()) {
        return ClickResult::refused(path + " is not visible: canvas on " + o->path() +
                                    " is disabled");
      }
    }
  }
  return ClickResult::done();
}

ClickResult EventSystem::canUse(const Selectable& widget) const {
  const GameObject& object = widget.gameObject();
  std::string path = object.path();
  // Repeated here although locate() settles it, because clickableButtons() and outside callers
  // arrive with a widget and no path lookup.
  if (!object.activeInHierarchy()) return ClickResult::refused(path + " is inactive");
  if (!widget.enabled()) {
    return ClickResult::refused("the " + widget.typeInfo().name + " on " + path + " is disabled");
  }
  if (!widget.interactable) return ClickResult::refused(path + " is not interactable");
  return reachable(object);
}

// The widget pointer is also set when canUse() refuses, so callers must test the result and not
// the pointer.
template <class W>
ClickResult EventSystem::widgetAt(std::string_view path, W*& widget, const char* typeName) const {
  widget = nullptr;
  GameObject* object = nullptr;
  ClickResult located = locate(path, object);
  if (!located) return located;
  widget = object->getComponent<W>();
  if (!widget) return ClickResult::refused(std::string("no ") + typeName + " on " + object->path());
  return canUse(*widget);
}

// A refusal is logged with the path as the caller gave it; the text for a success is built by the
// caller, who must do so only when the result is ok, as there may be no object otherwise.
ClickResult EventSystem::finish(const char* action, std::string_view path, ClickResult result,
                                const std::string& done) const {
  if (!result) {
    runtime_.log().warning(std::string("UI: ") + action + " " + std::string(path) +
                           " refused: " + result.reason);
  } else {
    runtime_.log().info("UI: " + done);
  }
  return result;
}

ClickResult EventSystem::click(std::string_view path) {
  GameObject* object = nullptr;
  ClickResult result = locate(path, object);
  Button* button = nullptr;
  Toggle* toggle = nullptr;
  if (result) {
    button = object->getComponent<Button>();
    // A Button takes precedence: on an object with both, the Toggle is left alone even if the
    // Button turns out to be unusable.
    toggle = button ? nullptr : object->getComponent<Toggle>();
    if (!button && !toggle) {
      result = ClickResult::refused("no Button on " + object->path());
    } else {
      result = canUse(button ? static_cast<Selectable&>(*button) : *toggle);
    }
  }
  finish("click", path, result, result ? "click " + object->path() : "");
  if (!result) return result;
  if (button) {
    // press() checks nothing itself, so it must stay behind the refusal test above.
    button->press();
  } else {
    toggle->setIsOn(!toggle->isOn());
  }
  return result;
}

template <class W>
ClickResult EventSystem::setValueAt(std::string_view path, float value, const char* typeName,
                                    const char* action) {
  W* widget = nullptr;
  // NaN is refused before the lookup, which leaves widget null; it is dereferenced below only when
  // the result is ok.
  ClickResult result = std::isnan(value) ? ClickResult::refused("the value is not a number")
                                         : widgetAt(path, widget, typeName);
  finish(action, path, result,
         result ? std::string(action) + " " + widget->gameObject().path() + " to " + number(value)
                : "");
  // The widget clamps the value after it was logged, so the trace shows what was asked for and not
  // necessarily what was stored.
  if (result) widget->setValue(value);
  return result;
}

ClickResult EventSystem::setSliderValue(std::string_view path, float value) {
  return setValueAt<Slider>(path, value, "Slider", "set slider");
}

ClickResult EventSystem::setScrollbarValue(std::string_view path, float value) {
  return setValueAt<Scrollbar>(path, value, "Scrollbar", "set scrollbar");
}

ClickResult EventSystem::typeText(std::string_view path, std::string_view text) {
  InputField* field = nullptr;
  ClickResult result = widgetAt(path, field, "InputField");
  // Read-only is tested last, so a disabled or hidden field reports that reason first.
  if (result && field->readOnly) {
    result = ClickResult::refused(field->gameObject().path() + " is read-only");
  }
  finish("type into", path, result,
         result ? "type into " + field->gameObject().path() + ": \"" + std::string(text) + "\""
                : "");
  if (!result) return result;
  field->setText(std::string(text));
  // Ends the edit even when the text was the same as before, and after setText() so that
  // end-of-edit listeners see the new text.
  field->endEdit();
  return result;
}

// Calls canUse() directly, without finish(), so probing the buttons writes nothing to the log.
// Buttons that share a name are all listed, since no path is resolved.
std::vector<Button*> EventSystem::clickableButtons() const {
  std::vector<Button*> result;
  for (Button* b : runtime_.findObjectsOfType<Button>()) {
    if (canUse(*b)) result.push_back(b);
  }
  return result;
}

}  // namespace bv::ui
