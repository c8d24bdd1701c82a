// Planted: a model source reading the mail sender's header.
#include "mailpost/mailjob.h"
int readsMailpost() { return mailJob(); }
