#pragma once

// Prints the speed of the transform alone on each path the processor has,
// and for AVX2 both of its methods at every accepted key length.
void ReportTransformSpeeds();
