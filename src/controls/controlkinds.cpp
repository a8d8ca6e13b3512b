#include "controls/controlkinds.h"

#include "controls/carrierstripcanvas.h"
#include "controls/imsplitter.h"
#include "controls/mycanvasasbezelbuttonclass.h"
#include "platform/gui/kindregistry.h"

void registerProgramControlKinds()
{
    auto& kinds = KindRegistry::shared();
    kinds.add<imSplitter>("imSplitter", imSplitter::declaredTypes());
    kinds.add<MyCanvasAsBezelButtonClass>("MyCanvasAsBezelButtonClass", MyCanvasAsBezelButtonClass::declaredTypes());
    kinds.add<CanvasCarrierSpectrumClass>("CanvasCarrierSpectrumClass", CanvasCarrierSpectrumClass::declaredTypes());
}
