#pragma once
// Registers the program's own control classes (imSplitter,
// MyCanvasAsBezelButtonClass, CanvasCarrierSpectrumClass) as kinds of the
// shared registry, so forms can name them. Safe to call more than once.
void registerProgramControlKinds();
