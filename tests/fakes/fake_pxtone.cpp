// A stand-in for the tune library with its twelve entry points; built once whole and
// once without pxtone_Tune_SetLoop.
#include <cstdint>

extern "C" {
int32_t pxtone_Ready(void*, int32_t, int32_t, int32_t, float, int32_t, void*) {
  return 1;
}
int32_t pxtone_Reset(void*, int32_t, int32_t, int32_t, float, int32_t, void*) {
  return 1;
}
int32_t pxtone_Release() {
  return 1;
}
int32_t pxtone_Tune_Load(void*, const char*, const char*) {
  return 1;
}
int32_t pxtone_Tune_Release() {
  return 1;
}
int32_t pxtone_Tune_Start(int32_t, int32_t) {
  return 1;
}
int32_t pxtone_Tune_Fadeout(int32_t) {
  return 1;
}
void pxtone_Tune_SetVolume(double) {}
int32_t pxtone_Tune_Stop() {
  return 0;
}
int32_t pxtone_Tune_IsStreaming() {
  return 0;
}
#ifndef FAKE_PXTONE_WITHOUT_SET_LOOP
void pxtone_Tune_SetLoop(int32_t) {}
#endif
const char* pxtone_GetLastError() {
  return "no error";
}
}
