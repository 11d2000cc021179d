/*
 * Joins one runtime to a window. Events flow from pumpEvents through handle, first into the input
 * source and then to the pointer and key handlers, which act on widgets through the event system.
 * A drawn frame goes the other way: the draw list is built from the runtime, the scene is drawn,
 * the UI is laid out and then painted over it. The two directions share the element list of the
 * last layout, so a tap is tested against the widgets where they were last laid out. The
 * destructor copes with a half-built front end, because open gives up at the first required part
 * that fails.
 */
#include "frontend/frontend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "frontend/audio_output.h"
#include "frontend/draw_list.h"
#include "frontend/font.h"
#include "frontend/gpu_cache.h"
#include "frontend/scene_renderer.h"
#include "frontend/screen_audit.h"
#include "frontend/sdl_input.h"
#include "frontend/ui_renderer.h"
#include "frontend/window.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/input/project_config.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"

namespace bv::frontend {

struct Frontend::Parts {
  std::unique_ptr<Window> window;
  std::unique_ptr<GpuCache> cache;
  std::unique_ptr<Font> font;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<UiRenderer> uiRenderer;
  std::unique_ptr<SdlInput> input;
  std::unique_ptr<AudioOutput> audio;
  DrawListBuilder builder;
  FrameDrawList drawList;
  UiLayout layout;
  // Refilled by layOutUi and read by the hit tests, so it has to be laid out even in frames that
  // are not drawn.
  std::vector<UiElement> ui;
  AdCard adCard;
  // Asked at each layout; while it is unset no ad is shown.
  std::function<std::optional<FullScreenAd>()> adSource;
  std::function<void()> closeAd;
  // Set by layOutUi, so taps are held back from the moment the card is in the element list.
  bool adShown = false;
  bool drawOnDemand = false;
  UiPointerState pointer;
  const GameObject* pressedObject = nullptr;  // what the pointer went down on
  std::string typed;                          // the focused input field's text being edited
  // The mode last given to SDL, compared with what the game wants so that the switch runs only on
  // a change.
  bool cursorLocked = false;
  // The drawable changed size and has not been shown since: some drivers size the back
  // buffer only when a frame is shown.
  bool resized = true;
};

namespace {

// The look sensitivity: the settings key "LookSensitivity" in percent (1 to 400) of the
// default, which turns the view by about 0.15 degrees per pixel of mouse motion (the game's
// look speed times the axis sensitivity is 0.6 degrees per unit, so a pixel counts a quarter).
constexpr float kDefaultLookScale = 0.25f;

// The percentage is clamped before scaling: 200 gives 0.25 * 200 / 100 = 0.5, and a stored 0
// counts as 1 and gives 0.0025. It is read when the front end opens and when the cursor lock
// changes, so a new setting takes effect at the next of these.
float lookScale(Runtime& runtime) {
  const int percent = runtime.service<storage::Settings>().getInt("LookSensitivity", 100);
  return kDefaultLookScale * static_cast<float>(std::clamp(percent, 1, 400)) / 100.0f;
}

// Ignores case and position, so both "PauseButton" and "btn_pause" match.
bool nameMentionsPause(const std::string& name) {
  std::string lower(name);
  // tolower is undefined for negative values other than EOF, hence the unsigned char parameter for
  // bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("pause") != std::string::npos;
}

}  // namespace

Frontend::Frontend(Runtime& runtime) : runtime_(runtime), parts_(std::make_unique<Parts>()) {}

// The order matters: bindings and font come before the window, so a failure there opens none, and
// the window comes before the cache and renderers, which need its GL context. Each early return
// destroys the partly filled object.
std::unique_ptr<Frontend> Frontend::open(Runtime& runtime, const FrontendOptions& options,
                                         std::string& error) {
  std::unique_ptr<Frontend> f(new Frontend(runtime));
  Parts& p = *f->parts_;
  MouseBindings bindings;
  try {
    bindings = readMouseBindings(runtime.service<input::ProjectSettings>().config().raw);
  } catch (const std::invalid_argument& e) {
    error = std::string("project configuration: ") + e.what();
    return nullptr;
  }
  p.font = Font::load(error);
  if (!p.font) return nullptr;
  p.window = Window::open(options.width, options.height, options.title, error);
  if (!p.window) return nullptr;
  try {
    p.cache = std::make_unique<GpuCache>();
    p.scene = std::make_unique<SceneRenderer>(p.window->shaderHeader(), *p.cache, *p.font);
    p.scene->setShadowsAndSky(options.shadowsAndSky);
    p.scene->setTimeParticles(options.timeParticles);
    p.uiRenderer = std::make_unique<UiRenderer>(p.window->shaderHeader(), *p.cache, *p.font);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return nullptr;
  }
  // glGetString may return null, from which a std::string must not be built.
  auto glText = [](GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return std::string(text ? text : "?");
  };
  runtime.log().info("Front end: " + glText(GL_VERSION) + " on " + glText(GL_RENDERER));
  SDL_StopTextInput();  // only while an input field is focused
  p.input = std::make_unique<SdlInput>(std::move(bindings));
  p.input->setMotionScale(lookScale(runtime));
  runtime.service<input::Input>().addSource(*p.input);
  p.drawOnDemand = options.drawOnDemand;
  if (options.audio) {
    std::string why;
    // Sound is optional: a failure here is logged and leaves audio null, which drawFrame and
    // hasAudio check for.
    p.audio = AudioOutput::open(runtime.dataRoot(), why);
    if (!p.audio) runtime.log().warning("Front end: running silent (" + why + ")");
  }
  // Needs both the window and the input source, so it comes after they exist.
  f->screenChanged();
  return f;
}

Frontend::~Frontend() {
  // The source is unregistered while it still exists. It is null when open failed before creating
  // it.
  if (parts_->input) runtime_.service<input::Input>().removeSource(*parts_->input);
  if (parts_->cursorLocked) SDL_SetRelativeMouseMode(SDL_FALSE);
  // GL objects go before the context.
  parts_->audio.reset();
  // The renderers were built on the cache, so they go before it.
  parts_->uiRenderer.reset();
  parts_->scene.reset();
  parts_->cache.reset();
  parts_->window.reset();
}

int Frontend::width() const { return parts_->window->drawableWidth(); }
int Frontend::height() const { return parts_->window->drawableHeight(); }
unsigned Frontend::windowId() const { return parts_->window->id(); }
const std::vector<UiElement>& Frontend::ui() const { return parts_->ui; }
bool Frontend::hasAudio() const { return parts_->audio != nullptr; }

double Frontend::particleMilliseconds() const { return parts_->scene->particleMilliseconds(); }
double Frontend::particleCpuMilliseconds() const { return parts_->scene->particleCpuMilliseconds(); }

// Undoes the pixel scale and flips the vertical axis. With a scale of 2 and a drawable 1440 pixels
// high, (200, 1340) becomes (100, 50).
Vector2 Frontend::toWindowUnits(Vector2 pixels) const {
  float scale = parts_->window->pixelScale();
  return {pixels.x / scale, (static_cast<float>(height()) - pixels.y) / scale};
}

// The screen the game sees is the drawable: cameras, the canvas scaler and the device all
// read the same size, so a resize lays the UI out again by the scaler's rules.
void Frontend::screenChanged() {
  int w = width(), h = height();
  auto& device = runtime_.service<device::Device>();
  device.setScreen(w, h, device.dpi());
  runtime_.service<ui::EventSystem>().setScreenSize(Vector2{static_cast<float>(w), static_cast<float>(h)});
  parts_->input->setScreen(static_cast<float>(w), static_cast<float>(h), parts_->window->pixelScale());
  parts_->resized = true;
}

// A close request only changes the result; the events queued behind it are still handled.
bool Frontend::pumpEvents() {
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
    handle(event);
  }
  // The game decides when the cursor is captured (while playing), the window obeys.
  auto& in = runtime_.service<input::Input>();
  bool lock = in.cursorLockState() == input::CursorLockMode::Locked;
  if (lock != parts_->cursorLocked) {
    SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    // Motion still queued from the old mode is dropped, so that it is not taken as movement in the
    // new one.
    SDL_FlushEvent(SDL_MOUSEMOTION);
    parts_->input->settleMotion();
    parts_->input->setMotionScale(lookScale(runtime_));
    parts_->cursorLocked = lock;
  }
  // A locked cursor stays hidden even if the game asks for a visible one.
  SDL_ShowCursor(in.cursorVisible() && !lock ? SDL_ENABLE : SDL_DISABLE);
  return open;
}

void Frontend::handle(const SDL_Event& event) {
  Parts& p = *parts_;
  // The input source goes first, so the pointer position and held state read below already include
  // this event.
  p.input->handle(event);
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) screenChanged();
      // Losing focus is the phone going to the background.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Once focus is gone the release of a held key may go to another window, so everything is
        // let go now.
        p.input->releaseAll();
        if (!runtime_.applicationPaused()) runtime_.setApplicationPaused(true);
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && runtime_.applicationPaused()) {
        runtime_.setApplicationPaused(false);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. They are skipped here because the finger
      // events below handle the same touch.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        pointerDown(p.input->pointerPosition());
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        pointerUp(p.input->pointerPosition());
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) pointerMoved(p.input->pointerPosition());
      break;
    case SDL_FINGERDOWN:
      // A second finger does not take over while a widget is already pressed.
      if (p.input->pointerHeld() && !p.pressedObject) pointerDown(p.input->pointerPosition());
      break;
    case SDL_FINGERMOTION:
      pointerMoved(p.input->pointerPosition());
      break;
    case SDL_FINGERUP:
      // The press ends only when the input source no longer reports the pointer as held.
      if (!p.input->pointerHeld()) pointerUp(p.input->pointerPosition());
      break;
    case SDL_KEYDOWN:
      if (!event.key.repeat) keyDown(event.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT:
      if (p.pointer.focused) p.typed += event.text.text;
      break;
    default:
      break;
  }
}

void Frontend::pointerDown(Vector2 at) {
  Parts& p = *parts_;
  if (p.adShown) {  // a full-screen ad takes the taps; only its close button does anything
    // Returning here leaves pressedObject unset by this tap, so nothing beneath the card is
    // pressed.
    if (p.adCard.closeHit(at) && p.closeAd) p.closeAd();
    return;
  }
  const GameObject* hit = hitTest(p.ui, at);
  ui::Selectable* widget = selectableAt(hit);
  // What is remembered is the widget's object, which need not be the object that was hit;
  // pointerUp resolves its hit the same way, so the two can be compared.
  p.pressedObject = widget ? &widget->gameObject() : nullptr;
  p.pointer.pressed = p.pressedObject;
  // Lets a slider jump to the pressed spot without waiting for a motion event.
  pointerMoved(at);
}

// Sliders and scroll bars follow the pointer while it holds them.
void Frontend::pointerMoved(Vector2 at) {
  Parts& p = *parts_;
  ui::Selectable* hovered = selectableAt(hitTest(p.ui, at));
  p.pointer.hovered = hovered ? &hovered->gameObject() : nullptr;
  // Hover is updated with or without a press; only a held widget goes further. Its own rectangle
  // is used from here on, so a drag continues when the pointer leaves it.
  if (!p.pressedObject || !p.input->pointerHeld()) return;
  const UiElement* e = elementOf(p.ui, *p.pressedObject);
  // The widget may have left the layout since it was pressed, and a width of zero would divide by
  // zero.
  if (!e || e->rect.width <= 0.0f) return;
  // For a rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25, which on a slider from 0
  // to 10 sets 2.5. Beyond either edge the value stays at that end.
  float fraction = std::clamp((at.x - e->rect.x) / e->rect.width, 0.0f, 1.0f);
  auto& events = runtime_.service<ui::EventSystem>();
  if (auto* slider = p.pressedObject->getComponent<ui::Slider>()) {
    events.setSliderValue(p.pressedObject->path(),
                          slider->minValue() + (slider->maxValue() - slider->minValue()) * fraction);
  } else if (p.pressedObject->getComponent<ui::Scrollbar>()) {
    events.setScrollbarValue(p.pressedObject->path(), fraction);
  }
}

// A tap is a press and a release on the same widget; it goes through the event system's
// checks like a script's click.
void Frontend::pointerUp(Vector2 at) {
  Parts& p = *parts_;
  ui::Selectable* widget = selectableAt(hitTest(p.ui, at));
  const GameObject* released = widget ? &widget->gameObject() : nullptr;
  const GameObject* pressed = p.pressedObject;
  // Cleared before any check, so every release ends the press, wherever it lands.
  p.pressedObject = nullptr;
  p.pointer.pressed = nullptr;
  if (!released || released != pressed) return;
  auto& events = runtime_.service<ui::EventSystem>();
  if (auto* field = released->getComponent<ui::InputField>()) {
    if (events.canUse(*field)) {
      p.pointer.focused = released;
      // Editing works on a copy that starts from the field's present text; the event system
      // receives it when typing ends in keyDown.
      p.typed = field->text();
      SDL_StartTextInput();
    }
    return;
  }
  if (released->getComponent<ui::Button>() || released->getComponent<ui::Selectable>()) {
    // Sliders and scroll bars took their value in pointerMoved, so their release is not a click.
    if (!released->getComponent<ui::Slider>() && !released->getComponent<ui::Scrollbar>()) {
      events.click(released->path());
    }
  }
}

void Frontend::keyDown(int scancode) {
  Parts& p = *parts_;
  auto& events = runtime_.service<ui::EventSystem>();
  // A focused field takes every key, so Escape ends typing here and does not reach the pause
  // button below.
  if (p.pointer.focused) {
    if (scancode == SDL_SCANCODE_BACKSPACE && !p.typed.empty()) {
      // Drop the last UTF-8 character.
      std::size_t cut = p.typed.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(p.typed[cut]) & 0xC0) == 0x80) --cut;
      // Continuation bytes have the form 10xxxxxx, so the cut moved back to the lead byte. For the
      // bytes 61 C3 A9 it goes from 2 to 1, and 61 remains.
      p.typed.erase(cut);
    }
    if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER ||
        scancode == SDL_SCANCODE_ESCAPE) {
      // Enter and Escape both hand over the text; neither discards it.
      events.typeText(p.pointer.focused->path(), p.typed);
      p.pointer.focused = nullptr;
      SDL_StopTextInput();
    }
    return;
  }
  // Escape (a phone's back key) presses the scene's pause button when there is one.
  if (scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_AC_BACK) {
    // Only the first match is clicked, among the buttons the event system reports as clickable.
    for (ui::Button* button : events.clickableButtons()) {
      if (nameMentionsPause(button->gameObject().name())) {
        events.click(button->gameObject().path());
        break;
      }
    }
  }
}

void Frontend::render() {
  Parts& p = *parts_;
  int w = width(), h = height();
  // The input field being typed into shows what was typed so far, with a blinking caret.
  if (p.pointer.focused) {
    // Only the displayed text is changed, and before the layout below, so this frame already shows
    // it.
    if (auto* field = p.pointer.focused->getComponent<ui::InputField>(); field && field->textComponent) {
      field->textComponent->text = p.typed;
    }
  }
  // Half a second on, half a second off: at 1200 ms the quotient is 2 and the caret shows, at 1700
  // ms it is 3 and it is hidden.
  p.pointer.caretOn = (SDL_GetTicks() / 500) % 2 == 0;
  p.builder.build(runtime_, p.drawList);
  p.scene->draw(p.drawList, w, h);
  // Laid out at the same size the scene was drawn with, then painted last so the UI lies on top.
  layOutUi(Vector2{static_cast<float>(w), static_cast<float>(h)});
  p.uiRenderer->draw(p.ui, w, h);
}

void Frontend::layOutUi(Vector2 screen) {
  Parts& p = *parts_;
  p.layout.build(runtime_, screen, p.pointer, p.ui);
  std::optional<FullScreenAd> ad = p.adSource ? p.adSource() : std::nullopt;
  p.adShown = ad.has_value();
  // The card is built into the same list after the widgets, so the UI renderer draws it and audit
  // sees it too.
  if (ad) p.adCard.build(*ad, screen, p.ui);
}

void Frontend::setFullScreenAd(std::function<std::optional<FullScreenAd>()> source, std::function<void()> close) {
  parts_->adSource = std::move(source);
  parts_->closeAd = std::move(close);
}

void Frontend::drawFrame() {
  // The layout alone keeps hit tests working; drawing, sound and the buffer swap are skipped.
  if (parts_->drawOnDemand) {
    layOutUi(Vector2{static_cast<float>(width()), static_cast<float>(height())});
    return;
  }
  render();
  if (parts_->audio) parts_->audio->update(runtime_);
  parts_->window->swap();
  parts_->resized = false;
  // Comes after the drawing, so whatever this frame used is already stamped as used when old
  // entries are freed.
  parts_->cache->endFrame();
}

Picture Frontend::capture() {
  // Shows one frame first, so that the back buffer has the new size before it is read.
  if (parts_->resized) {
    render();
    parts_->window->swap();
    parts_->resized = false;
  }
  // Drawn again even after that swap, because a swap leaves the back buffer's contents undefined.
  render();
  glFinish();
  return readFramebuffer(width(), height());
}

std::string Frontend::screenshot(const std::filesystem::path& file) {
  return writePng(capture(), file);
}

std::vector<std::string> Frontend::audit() {
  // The capture must come first: it also refreshes the element list, so the audit compares a
  // picture and a layout of the same state.
  Picture picture = capture();
  return auditScreen(runtime_, parts_->ui, picture, *parts_->font);
}

}  // namespace bv::frontend
