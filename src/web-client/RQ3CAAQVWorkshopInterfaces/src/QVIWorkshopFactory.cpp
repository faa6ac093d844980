/*
 * Gives the interface its IID and its copy operations. It has no data of its own, so copying
 * concerns only CATBaseUnknown, a virtual base the constructor names directly.
 */
#include "QVIWorkshopFactory.h"

CATImplementInterfaceWithIID(QVIWorkshopFactory, CATIGenericFactory,
                             {0xC8153D7B, 0xE47D, 0x496C, {0x8D, 0x80, 0x1E, 0x5F, 0xE8, 0xFF, 0x8B, 0x58}})

    QVIWorkshopFactory::QVIWorkshopFactory() = default;

QVIWorkshopFactory::QVIWorkshopFactory(const QVIWorkshopFactory& other) : CATBaseUnknown(other) {}

QVIWorkshopFactory& QVIWorkshopFactory::operator=(const QVIWorkshopFactory& other) {
  CATBaseUnknown::operator=(other);
  return *this;
}

QVIWorkshopFactory::~QVIWorkshopFactory() = default;
