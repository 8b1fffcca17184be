/* ProHost.h: the host functions that a plug-in of the CAD host stand-in calls.
 *
 * The stand-in host (libcreohost.so and the program creo_host) holds one part model read from a
 * STEP or BREP file and gives a plug-in the model, its surfaces and their tessellation, selection,
 * messages, menus, commands and dialogs through the functions below. Every function answers an
 * int status: 0 for success, a negative value for a failure (the PROHOST_* codes). Texts that name
 * models and files are wide; message keys, component and command names are narrow.
 *
 * Arrays handed out or taken in ("host arrays") are made with ProArrayAlloc and freed with
 * ProArrayFree; the pointer is the first element, and the host keeps the size in front of it.
 *
 * Everything runs on the host's one thread, inside its calls into the plug-in.
 */
#ifndef PROHOST_H
#define PROHOST_H

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. */
enum {
  PROHOST_OK = 0,
  PROHOST_GENERAL_ERROR = -1,
  PROHOST_BAD_INPUTS = -2, /* also: a model item name that is taken */
  PROHOST_USER_ABORT = -3,
  PROHOST_NOT_FOUND = -4,
  PROHOST_FOUND = -5,
  PROHOST_BAD_CONTEXT = -6,
  PROHOST_NO_MEMORY = -7,
  PROHOST_CANT_OPEN = -8,
  PROHOST_NOT_VALID = -9,
  PROHOST_EMPTY = -10
};

/* Model types. */
enum { PROHOST_MDL_UNUSED = -1, PROHOST_MDL_ASSEMBLY = 1, PROHOST_MDL_PART = 2, PROHOST_MDL_DRAWING = 3 };

/* Model item types. */
enum {
  PROHOST_ITEM_PART = 2,
  PROHOST_ITEM_FEATURE = 3,
  PROHOST_ITEM_SURFACE = 5,
  PROHOST_ITEM_NOTE = 28,
  PROHOST_ITEM_QUILT = 57
};

/* Surface types. */
enum {
  PROHOST_SRF_PLANE = 34,
  PROHOST_SRF_CONE = 35,
  PROHOST_SRF_CYLINDER = 36,
  PROHOST_SRF_SPHERE = 37,
  PROHOST_SRF_TORUS = 38,
  PROHOST_SRF_OTHER = 39
};

/* Availability answers of command access functions. */
enum { PROHOST_ACCESS_UNAVAILABLE = 1, PROHOST_ACCESS_AVAILABLE = 3 };

/* Layer display states. */
enum { PROHOST_LAYER_NORMAL = 1, PROHOST_LAYER_DISPLAYED = 2, PROHOST_LAYER_BLANK = 3, PROHOST_LAYER_HIDDEN = 5 };

/* Message dialog types and buttons. */
enum { PROHOST_UI_MESSAGE_ERROR = 0, PROHOST_UI_MESSAGE_WARNING = 1, PROHOST_UI_MESSAGE_INFO = 2 };
enum { PROHOST_UI_OK = 6, PROHOST_UI_CANCEL = 7, PROHOST_UI_YES = 8, PROHOST_UI_NO = 9 };

/* Input panel input types. */
enum { PROHOST_UI_INPUT_STRING = 1, PROHOST_UI_INPUT_INT = 2, PROHOST_UI_INPUT_DOUBLE = 3 };

#define PROHOST_NAME_SIZE 260
#define PROHOST_PATH_SIZE 4096
#define PROHOST_TYPE_SIZE 16

typedef struct ProHostModel* ProMdl;
typedef struct ProHostSurface* ProSurface;
typedef struct ProHostQuilt* ProQuilt;
typedef struct ProHostSelection* ProSelection;
typedef void* ProArray;
typedef char** ProCharArray;

typedef struct {
  int type;
  int id;
  ProMdl owner;
} ProModelitem;
typedef ProModelitem ProFeature;

typedef struct {
  ProMdl owner;
  int id;
  wchar_t name[PROHOST_NAME_SIZE];
} ProLayer;

typedef struct {
  int type;   /* model item type */
  int id;     /* model item id */
  int status; /* 0 the item is shown by this layer's state, else 1 */
} ProLayerItem;

typedef struct {
  wchar_t name[PROHOST_NAME_SIZE];
  wchar_t type[PROHOST_TYPE_SIZE];  /* file type, e.g. "step" */
  wchar_t path[PROHOST_PATH_SIZE];  /* folder, ending in "/" */
  wchar_t device[PROHOST_NAME_SIZE]; /* workspace name or empty */
  wchar_t host[PROHOST_NAME_SIZE];   /* network host or empty */
  int version;
} ProMdldata;

typedef struct {
  int type;           /* PROHOST_SRF_* */
  double uv_min[2];
  double uv_max[2];
  double e1[3], e2[3], e3[3]; /* local frame: e3 is the axis of a cylinder, cone or torus */
  double origin[3];
  double radius;      /* cylinder radius; torus: distance from the axis to the tube's centre circle */
  double tube_radius; /* torus: radius of the tube; else 0 */
  int orientation;    /* 1 when the outward normal follows the surface's own normal, -1 when not */
} ProSurfacedata;

typedef struct {
  ProSurface surface;
  int n_vertices;
  double (*vertices)[3];
  double (*normals)[3];
  int n_facets;
  int (*facets)[3]; /* vertex indices; each triangle's right-hand normal points into the material */
} ProSurfaceTessellationData;

typedef struct {
  double red, green, blue; /* 0 to 1 */
} ProColormap;

typedef struct {
  wchar_t name[PROHOST_NAME_SIZE];
} ProUnititem;

typedef struct {
  ProMdl owner;
} ProUnitsystem;

typedef int (*ProSurfaceVisitAction)(ProSurface surface, int status, void* appData);
typedef int (*ProSurfaceFilterAction)(ProSurface surface, void* appData);
typedef int (*ProQuiltVisitAction)(ProQuilt quilt, int status, void* appData);
typedef int (*ProQuiltFilterAction)(ProQuilt quilt, void* appData);
typedef int (*ProLayerVisitAction)(ProLayer* layer, int status, void* appData);
typedef int (*ProLayerFilterAction)(ProLayer* layer, void* appData);
typedef int (*ProCmdAction)(void);
typedef int (*ProCmdAccess)(int state);
typedef void (*ProUIAction)(char* dialog, char* component, void* appData);

/* The plug-in's entry points, looked up by the host with dlsym. */
typedef int (*ProHostUserInitialize)(int argc, char* argv[], const char* version, const char* build);
typedef void (*ProHostUserTerminate)(void);

/* Ends the host session once the plug-in returns to the host. */
void pro_term_plus(void);

/* Host arrays. */
int ProArrayAlloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array);
int ProArraySizeGet(ProArray array, int* p_size);
int ProArrayObjectAdd(ProArray* p_array, int index, int n_objects, void* p_object);
int ProArrayObjectRemove(ProArray* p_array, int index, int n_objects);
int ProArrayFree(ProArray* p_array);
int ProStringarrayFree(char** array, int n);
int ProWstringarrayFree(wchar_t** array, int n);

/* Models. */
int ProMdlCurrentGet(ProMdl* p_model);
int ProMdlInit(const wchar_t* name, int type, ProMdl* p_model);
int ProMdlLoad(const wchar_t* name, int type, int ask_user, ProMdl* p_model);
int ProMdlTypeGet(ProMdl model, int* p_type);
int ProMdlNameGet(ProMdl model, wchar_t name[PROHOST_NAME_SIZE]);
int ProMdlIdGet(ProMdl model, int* p_id);
int ProMdlDataGet(ProMdl model, ProMdldata* p_data);
int ProMdlModificationVerify(ProMdl model, int* p_modified);
int ProMdlPrincipalunitsystemGet(ProMdl model, ProUnitsystem* p_system);
int ProUnitsystemUnitGet(ProUnitsystem* system, int unit_type, ProUnititem* p_unit);
int ProSolidOutlineGet(ProMdl solid, double outline[2][3]);
int ProMdlCopy(ProMdl model, const wchar_t* new_name, ProMdl* p_copy);
int ProMdlErase(ProMdl model);
int ProMdlToModelitem(ProMdl model, ProModelitem* p_item);
int ProDirectoryCurrentGet(wchar_t path[PROHOST_PATH_SIZE]);
int ProDirectoryChange(const wchar_t* path);
int ProFileCopyFromWS(const wchar_t* workspace_file, const wchar_t* target_folder);

/* Tessellation: one record per surface, a host array. */
int ProPartTessellate(ProMdl part, double chord_height, double angle_control, int include_quilts,
                      ProSurfaceTessellationData** p_tessellation);
int ProPartTessellationFree(ProSurfaceTessellationData** p_tessellation);

/* Surfaces, quilts, layers. */
int ProSolidSurfaceVisit(ProMdl solid, ProSurfaceVisitAction action, ProSurfaceFilterAction filter, void* app_data);
int ProSolidQuiltVisit(ProMdl solid, ProQuiltVisitAction action, ProQuiltFilterAction filter, void* app_data);
int ProQuiltSurfaceVisit(ProQuilt quilt, ProSurfaceVisitAction action, ProSurfaceFilterAction filter, void* app_data);
int ProMdlLayerVisit(ProMdl model, ProLayerVisitAction action, ProLayerFilterAction filter, void* app_data);
int ProLayerDisplaystatusGet(ProLayer* layer, int* p_status);
/* The layer's items as a host array of ProLayerItem (the caller frees it). */
int ProLayerItemsGet(ProLayer* layer, ProLayerItem** p_items, int* p_count);
int ProSurfaceIdGet(ProSurface surface, int* p_id);
int ProSurfaceInit(ProMdl owner, int id, ProSurface* p_surface);
int ProSurfaceDataGet(ProSurface surface, ProSurfacedata* p_data);
/* Every surface of the model on the same geometric surface as this one (itself included), a host
 * array the caller frees. */
int ProSurfaceSameSrfsFind(ProMdl model, ProSurface surface, ProSurface** p_surfaces, int* p_count);
/* Point, first derivatives and the unit outward normal (pointing out of the material). */
int ProSurfaceXyzdataEval(ProSurface surface, const double uv[2], double point[3], double du[3], double dv[3],
                          double normal[3]);
int ProQuiltIdGet(ProQuilt quilt, int* p_id);
int ProGeomitemIsInactive(ProModelitem* item, int* p_inactive);
int ProGeomitemFeatureGet(ProModelitem* item, ProFeature* p_feature);
int ProFeatureStatusGet(ProFeature* feature, int* p_status); /* 0 active */
int ProFeatureVisibilityGet(ProFeature* feature, int* p_visible); /* 1 visible */
int ProModelitemInit(ProMdl owner, int id, int type, ProModelitem* p_item);
int ProGeomitemToSurface(ProModelitem* item, ProSurface* p_surface);

/* Selection. The filter is "part" or "surface"; max_count -1 takes any number. The selections
 * come back as a host array owned by the host until the next ProSelect. */
int ProSelect(const char* filter, int max_count, ProSelection* initial, ProSelection** p_selections, int* p_count);
int ProSelectionAlloc(void* component_path, ProModelitem* item, ProSelection* p_selection);
int ProSelectionCopy(ProSelection from, ProSelection* p_to);
int ProSelectionFree(ProSelection* p_selection);
int ProSelectionModelitemGet(ProSelection selection, ProModelitem* p_item);
int ProSelectionHighlight(ProSelection selection, int colour);
int ProSelectionUnhighlight(ProSelection selection);
int ProSelectionDisplay(ProSelection selection);

/* Messages: the key's format in the message file takes the wide texts that follow, as many as
 * it has "%s". */
int ProMessageDisplay(const wchar_t* message_file, const char* key, ...);
/* buttons: a host array of PROHOST_UI_* button codes. */
int ProUIMessageDialogDisplay(int type, const wchar_t* title, const wchar_t* message, int* buttons,
                              int default_button, int* p_result);

/* Windows and colours. */
int ProWindowCurrentGet(int* p_window);
int ProWindowActivate(int window);
int ProWindowRepaint(int window); /* -1 repaints every window */
int ProGraphicsColorModify(int new_colour, int* p_old_colour); /* new_colour -1 keeps it */
int ProColormapGet(int entry, ProColormap* p_colour);
int ProColormapSet(int entry, const ProColormap* colour);

/* Folder and file choice. */
int ProDirectoryChoose(const wchar_t* title, const wchar_t* filter, const wchar_t* start, const wchar_t* root,
                       wchar_t path[PROHOST_PATH_SIZE]);
int ProFileMdlnameOpen(const wchar_t* title, const wchar_t* filter, wchar_t path[PROHOST_PATH_SIZE]);

/* Menus and commands. */
int ProRibbonDefinitionfileLoad(const wchar_t* file_name);
int ProMenubarMenuAdd(const char* parent_menu, const char* menu_name, const char* label_key, const char* neighbour,
                      int add_after, const wchar_t* message_file);
int ProCmdActionAdd(const char* name, ProCmdAction action, int priority, ProCmdAccess access, int allow_in_non_active,
                    int allow_in_accessory, int* p_command);
int ProMenubarmenuPushbuttonAdd(const char* parent_menu, const char* button_name, const char* label_key,
                                const char* help_key, const char* neighbour, int add_after, int command,
                                const wchar_t* message_file);
int ProCmdDesignate(int command, const char* label_key, const char* help_key, const char* description_key,
                    const wchar_t* message_file);
int ProCmdIconSet(int command, const char* icon_file);

/* Dialogs. Components are named in the dialog's resource file "<resource>.res" in the plug-in's
 * text folder; a component that the resource does not hold, or of another kind, is refused. */
int ProUIDialogCreate(const char* dialog, const char* resource);
int ProUIDialogActivate(const char* dialog, int* p_exit_status);
int ProUIDialogExit(const char* dialog, int status);
int ProUIDialogDestroy(const char* dialog);
int ProUIDialogCloseActionSet(const char* dialog, ProUIAction action, void* app_data);

int ProUIPushbuttonActivateActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data);
int ProUIPushbuttonTextSet(const char* dialog, const char* component, const wchar_t* text);
int ProUIPushbuttonEnable(const char* dialog, const char* component);
int ProUIPushbuttonDisable(const char* dialog, const char* component);
int ProUIPushbuttonShow(const char* dialog, const char* component);
int ProUIPushbuttonHide(const char* dialog, const char* component);

int ProUITextareaValueSet(const char* dialog, const char* component, const wchar_t* text);
int ProUITextareaEnable(const char* dialog, const char* component);
int ProUITextareaDisable(const char* dialog, const char* component);

int ProUIInputpanelValueSet(const char* dialog, const char* component, const wchar_t* text);
int ProUIInputpanelDoubleGet(const char* dialog, const char* component, double* p_value);
int ProUIInputpanelInputtypeSet(const char* dialog, const char* component, int input_type);
int ProUIInputpanelEnable(const char* dialog, const char* component);
int ProUIInputpanelDisable(const char* dialog, const char* component);
int ProUIInputpanelActivateActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data);

int ProUISpinboxIntegerGet(const char* dialog, const char* component, int* p_value);
int ProUISpinboxIntegerSet(const char* dialog, const char* component, int value);
int ProUISpinboxEnable(const char* dialog, const char* component);
int ProUISpinboxDisable(const char* dialog, const char* component);
int ProUISpinboxHelptextSet(const char* dialog, const char* component, const wchar_t* text);
int ProUISpinboxUpdateActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data);

int ProUILayoutTextSet(const char* dialog, const char* component, const wchar_t* text);

int ProUILabelTextSet(const char* dialog, const char* component, const wchar_t* text);
int ProUILabelEnable(const char* dialog, const char* component);
int ProUILabelDisable(const char* dialog, const char* component);

int ProUICheckbuttonTextSet(const char* dialog, const char* component, const wchar_t* text);
int ProUICheckbuttonGetState(const char* dialog, const char* component, int* p_state);
int ProUICheckbuttonSet(const char* dialog, const char* component);
int ProUICheckbuttonUnset(const char* dialog, const char* component);
int ProUICheckbuttonEnable(const char* dialog, const char* component);
int ProUICheckbuttonDisable(const char* dialog, const char* component);
int ProUICheckbuttonShow(const char* dialog, const char* component);
int ProUICheckbuttonHide(const char* dialog, const char* component);
int ProUICheckbuttonHelptextSet(const char* dialog, const char* component, const wchar_t* text);

int ProUIListNamesSet(const char* dialog, const char* component, int n, char** names);
int ProUIListLabelsSet(const char* dialog, const char* component, int n, wchar_t** labels);
/* The names come back as an array the caller frees with ProStringarrayFree. */
int ProUIListNamesGet(const char* dialog, const char* component, int* p_n, char*** p_names);
int ProUIListSelectednamesGet(const char* dialog, const char* component, int* p_n, char*** p_names);
int ProUIListSelectednamesSet(const char* dialog, const char* component, int n, char** names);
int ProUIListPopupmenuSet(const char* dialog, const char* component, const char* menu);
int ProUIListSelectActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data);
int ProUIListEnable(const char* dialog, const char* component);
int ProUIListDisable(const char* dialog, const char* component);

int ProUIRadiogroupNamesSet(const char* dialog, const char* component, int n, char** names);
int ProUIRadiogroupLabelsSet(const char* dialog, const char* component, int n, wchar_t** labels);
int ProUIRadiogroupSelectednamesGet(const char* dialog, const char* component, int* p_n, char*** p_names);
int ProUIRadiogroupSelectednamesSet(const char* dialog, const char* component, int n, char** names);
int ProUIRadiogroupSelectActionSet(const char* dialog, const char* component, ProUIAction action, void* app_data);
int ProUIRadiogroupButtonsDisable(const char* dialog, const char* component, int n, char** names);

/* Notes and parameters (the critical-thickness import).
 *
 * A note is a model item of type PROHOST_ITEM_NOTE with its text lines, a name (unique among
 * the model's notes: a taken name answers PROHOST_BAD_INPUTS), an attachment (a reference
 * surface and a free position) and its display state. A point query or projection of a point
 * that is not finite answers PROHOST_NOT_FINITE. Parameters belong to a model item, by name
 * (a taken name answers PROHOST_FOUND), with a lock status. All of it is recorded. */
enum { PROHOST_NOT_FINITE = -23, PROHOST_NO_MODEL = -25 };
enum { PROHOST_PARAM_DOUBLE = 50, PROHOST_PARAM_STRING = 51, PROHOST_PARAM_INTEGER = 52, PROHOST_PARAM_BOOLEAN = 53 };
#define PROHOST_LINE_SIZE 81

typedef struct ProHostAttachment* ProAttachment;

typedef struct {
  int type;
  wchar_t s_val[PROHOST_LINE_SIZE];
  int l_val; /* boolean or integer */
  double d_val;
} ProParamvalue;

typedef struct {
  ProModelitem owner;
  wchar_t id[PROHOST_NAME_SIZE];
} ProParameter;

/* lines: a host array of wide texts (wchar_t*), copied. */
int ProSolidNoteCreate(ProMdl model, void* symbol, wchar_t** lines, ProModelitem* p_note);
int ProModelitemNameSet(ProModelitem* item, const wchar_t* name);
int ProNoteDelete(ProModelitem* note);
int ProNoteAttachAlloc(ProAttachment* p_attachment);
int ProNoteAttachAddend(ProAttachment attachment, ProSelection reference);
int ProNoteAttachFreeSet(ProAttachment attachment, double x, double y, double z);
int ProNotePlacementSet(ProModelitem* note, ProAttachment attachment);
int ProNoteAttachRelease(ProAttachment* p_attachment);
int ProNoteDisplay(ProModelitem* note);
int ProAnnotationShow(ProModelitem* note);
/* The surfaces within 1e-3 of the point, as a host array of new selections (the caller frees
 * each and the array); PROHOST_NOT_FOUND when none. */
int ProGeometryAtPointFind(ProMdl model, const double point[3], ProSelection** p_selections, int* p_count);
/* The nearest surface to the point within `tolerance`, and the point's parameters on it. */
int ProSolidProjectPoint(ProMdl model, const double point[3], double tolerance, ProSurface* p_surface, double uv[2]);
/* The outline of the displayed solid, transformed by the matrix (the identity for model axes). */
int ProSolidDispoutlineGet(ProMdl model, double matrix[4][4], double outline[2][3]);
int ProParameterCreate(ProModelitem* owner, const wchar_t* name, const ProParamvalue* value, ProParameter* p_param);
int ProParameterLockstatusSet(ProParameter* param, int status);

#ifdef __cplusplus
}
#endif

#endif /* PROHOST_H */
