/*
 * Registers the factory interface under its IID and forwards copying and assignment to
 * CATBaseUnknown.
 */
#include "PPIInstancePropertiesEdtFactory.h"

CATImplementInterfaceWithIID(PPIInstancePropertiesEdtFactory, CATIGenericFactory,
                             {0xF15AB8AC, 0x3866, 0x4F79, {0x94, 0x3D, 0xA0, 0x71, 0xA8, 0xF8, 0x61, 0x57}})

    PPIInstancePropertiesEdtFactory::PPIInstancePropertiesEdtFactory() = default;

// CATBaseUnknown can be named here, past the direct base CATIGenericFactory, only because it is a
// virtual base.
PPIInstancePropertiesEdtFactory::PPIInstancePropertiesEdtFactory(const PPIInstancePropertiesEdtFactory& other)
    : CATBaseUnknown(other) {}

PPIInstancePropertiesEdtFactory& PPIInstancePropertiesEdtFactory::operator=(
    const PPIInstancePropertiesEdtFactory& other) {
  CATBaseUnknown::operator=(other);
  return *this;
}

PPIInstancePropertiesEdtFactory::~PPIInstancePropertiesEdtFactory() = default;
