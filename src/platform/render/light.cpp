#include "platform/render/light.h"

#include "platform/core/reflect.h"

namespace bv::render {

void Light::reflect(TypeBuilder<Light>& t) {
  // "lightType": a component entry's "type" key names the component.
  t.field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows);
}

}  // namespace bv::render
