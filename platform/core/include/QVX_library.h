/* Part of the core's flat interface; included by QVX.h, not on its own. */
#ifndef QVX_LIBRARY_H
#define QVX_LIBRARY_H

#endif
