# The Qt Widgets side: velmora_ui, the velmora program and the auxiliary library.
