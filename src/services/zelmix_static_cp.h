#pragma once
// ZelmixStaticCp: the one persistent keeper of the cross-promotion catalogue. It downloads
// the promotional images and hands out entries, in rotation, to the icon slots and to the
// in-house interstitial slots. Entries that point at this game or at an installed game are
// never handed out; when no entry of a list qualifies, one pass over the list ends the
// search and the slot stays unfilled.
//
// Threading: AfterStaticCpJsonRead may be called from a worker (the fetch continuation).
// It stores the record under a lock, then publishes isIntitilize and isJsonRead with
// release ordering; the main thread reads the flags with acquire and then takes the
// record into `data`, which only the main thread touches. Everything else runs on the main
// thread: the downloads start from update() and their results arrive through the
// main-thread queue.
// Lifetime: the first keeper to wake up is the instance and survives scene loads. A later
// catalogue replaces `data` (its images start empty) but downloads are not restarted;
// results of downloads for a replaced catalogue are dropped.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "services/cp_ads_data.h"

namespace bv {

class Runtime;
class ZelmixIconAd;
class ZelmixInterstatialAd;
struct WorkerLinks;

class ZelmixStaticCp : public Behaviour {
  BV_COMPONENT(ZelmixStaticCp, Behaviour)
 public:
  enum class CatalogueList { Icons, Interstitials };

  // ---- run-time state
  Data data;
  int currentIconAddIndex = 0;
  int currentInterstatialAddIndex = 0;
  float lastVolume = 0.0f;
  std::atomic<bool> isIntitilize{false};  // a catalogue is present
  std::atomic<bool> isJsonRead{false};    // it waits for its image downloads to start
  bool isDownloadstart = false;           // downloads started, or given up, for the run

  // The registered instance, else the first one in the loaded scenes (then registered and
  // kept across scene loads); null when there is none. Main thread.
  static ZelmixStaticCp* Instance(Runtime& runtime);

  void awake() override;
  void onDestroy() override;
  void update() override;

  // Any thread.
  void AfterStaticCpJsonRead(Data dataFetch);

  void StartDownloadImage();
  // Downloads the image of list[index], then starts the next entry's download.
  Routine DownloadImage(CatalogueList list, int index);

  void SetIconAd(ZelmixIconAd& iconAd);
  void SetInterstatialAd(ZelmixInterstatialAd& interstatialAd);
  void CloseInterstatialAd();
  // The package is the text after the last "=" (all of it without one); installed when
  // the platform has a launch intent for it.
  bool IsAppInstalled(const std::string& AppLink);
  // Not this game (by application identifier) and not installed.
  bool isEligible(const CpAdsData& entry);

  static void reflect(TypeBuilder<ZelmixStaticCp>& t);

 private:
  // Takes a catalogue handed over since the last call into `data`.
  void adoptCatalogue();
  std::vector<CpAdsData>& entries(CatalogueList list);
  // The first eligible entry from `index` on, wrapping once; -1 when there is none. With
  // `needsPicture`, entries whose picture has not arrived are skipped too.
  int findEligible(std::vector<CpAdsData>& list, int& index, bool needsPicture = false);

  std::shared_ptr<WorkerLinks> links_;
  std::mutex pendingMutex_;
  std::optional<Data> pending_;
  std::uint64_t generation_ = 0;  // counts adopted catalogues; downloads carry theirs
};

}  // namespace bv
