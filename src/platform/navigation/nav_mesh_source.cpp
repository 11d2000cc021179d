/*
 * Registers the box's two fields by name with the reflection type builder.
 */
#include "platform/navigation/nav_mesh_source.h"

#include "platform/core/reflect.h"

namespace bv::navigation {

void NavMeshSource::reflect(TypeBuilder<NavMeshSource>& t) {
  t.field("center", &NavMeshSource::center).field("size", &NavMeshSource::size);
}

}  // namespace bv::navigation
