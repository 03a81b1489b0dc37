#pragma once

// Called by the platform's library entry point on process attach: stores the
// library's own file path in the driver object's modulePath.
void AttachModule(void* module) noexcept;
