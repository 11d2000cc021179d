/*
 * Registers the one progress type through the registerType template.
 */
#include "progress/register_progress_types.h"

#include "progress/data_handler.h"

namespace bv::progress {

void registerProgressTypes() { registerType<DataHandler>(); }

}  // namespace bv::progress
