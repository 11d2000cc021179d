#pragma once
// The menu screens' run-wide values, kept per runtime (runtime.service<MenuStatics>()) so two
// runs never share them: the vehicle and character numbers on show (kept between visits of
// their screens) and the main menu's interstitial flag.

namespace bv::menus {

struct MenuStatics {
  int vehcileNumber = 1;    // item number on show on the vehicle screens, from 1
  int characterNumber = 1;  // item number on show on the character screen, from 1
  bool isAdShow = false;    // set by the first showing of the main menu in a run
};

}  // namespace bv::menus
