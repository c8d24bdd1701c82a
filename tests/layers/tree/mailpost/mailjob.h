// The mail sender's own header: no layer reads it.
#pragma once
inline int mailJob() { return 2; }
