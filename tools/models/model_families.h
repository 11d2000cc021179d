#pragma once
// The model files of data/models, one function per family (docs/art.md lists their nodes).

#include "model_builder.h"

namespace bv::models {

ModelFile humanoidModels();
ModelFile creatureModels();
ModelFile armsModels();
ModelFile gunModels();
ModelFile propModels();

}  // namespace bv::models
