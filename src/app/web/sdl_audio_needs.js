// SDL's browser audio calls two functions of emscripten's own JavaScript library that only
// emscripten's packaged SDL asks for: this entry pulls them into the program.
mergeInto(LibraryManager.library, {
  bv_sdl_audio_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  bv_sdl_audio_needs: function () {},
});
