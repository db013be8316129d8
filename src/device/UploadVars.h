#pragma once
#include <QStringList>
#include <cstdint>

// The upload list of the high-speed link: the requests of a parameter
// upload in the order they go out. The list is built by the upload's
// verification, which comes with the upload's own work.
namespace UploadVars {
inline QStringList ListaUpload; // request texts as SendChar takes them
inline int32_t IndiceUpload = 0; // the next entry to send
void Reset();
} // namespace UploadVars

// One step of the high-speed upload: sends the next entry of the upload
// list; nothing once every entry has gone.
void InviaProssimaVarUpload();
