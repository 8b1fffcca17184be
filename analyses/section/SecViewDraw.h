// Drawing both section analyses' view parts share. Called with the view's GL context current.
#pragma once

class pmMetaDoc;

// The part's model drawn blended by its alpha (the model's transparency); nothing without a
// part or document.
void SecDrawTransparentModel(pmMetaDoc* part);
