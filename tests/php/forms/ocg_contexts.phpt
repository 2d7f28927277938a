--TEST--
Visibility contexts: each owns an independent core context, borrowers see the owner's changes, radio groups, resets, draw modes and non-optional drawing, destroy, the raw handle and the boxed integer
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { $h = velmora_test_handles('OCGContext'); return $h['live']; }
function attempt($what, $call) {
    try { $call(); echo "$what: done\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$a = group_create($doc, "A");
$b = group_create($doc, "B");
$c = group_create($doc, "C");
$config = pdfdoc_getocgconfig($doc);
// A radio group of A and B; C starts off.
$rb = obj_putarray(config_getsdfobj($config), "RBGroups");
$set = obj_pushbackarray($rb);
obj_pushback($set, group_getsdfobj($a));
obj_pushback($set, group_getsdfobj($b));
group_setinitialstate($c, $config, false);
$states = function ($ctx) use ($a, $b, $c) {
    return implode('', array_map(function ($g) use ($ctx) { return context_getstate($ctx, $g) ? '1' : '0'; },
        array($a, $b, $c)));
};

$before = live();
$one = new_context($config);
$two = new_context($one);
echo 'made: ', live() - $before, ' contexts, owning resources ', swig_VelmoraPHP_get_newobject($one),
    swig_VelmoraPHP_get_newobject($two), ', states ', $states($one), ' ', $states($two), "\n";
// Independent: a change in one is none in the other.
context_setstate($two, $c, "yes");
context_setstate($one, $a, 0);
echo 'independent: ', $states($one), ' ', $states($two), "\n";
// A radio group: setting one on turns the others off; off turns nothing on.
context_setstate($two, $b, true);
echo 'radio: ', $states($two);
context_setstate($two, $a, true);
echo ' ', $states($two);
context_setstate($two, $a, false);
echo ' ', $states($two), "\n";
// Borrowers: the raw handle and the boxed integer reach the same core context.
$raw = context_mp_obj_get($one);
$borrower = new_context($raw);
$internal = context_createinternal(context_gethandleinternal($one));
echo get_resource_type($raw), ' ', get_resource_type(context_gethandleinternal($one)), ', new contexts: ',
    live() - $before - 2, ', createinternal owns its object: ', swig_VelmoraPHP_get_newobject($internal), "\n";
context_setstate($borrower, $c, true);
group_setcurrentstate($b, $internal, true);
echo 'borrowers: ', $states($one), ' ', $states($borrower), ' ', $states($internal), "\n";
// Resets reach every group; draw modes and non-optional drawing are stored as given.
context_resetstates($internal, "");
echo 'reset off: ', $states($one), ', ';
context_resetstates($one, 1);
echo 'reset on: ', $states($internal), "\n";
echo 'modes: ', context_getocmode($one), ' ', var_export(context_getnonocdrawing($one), true);
context_setocdrawmode($borrower, Context_e_NoOC);
context_setnonocdrawing($internal, 0);
echo ' -> ', context_getocmode($one), ' ', var_export(context_getnonocdrawing($one), true);
context_setocdrawmode($one, 7);
echo ' -> ', context_getocmode($internal), "\n";
// Membership dictionaries see the draw mode first.
$ocmd = ocmd_create($doc, pdfdoc_getocgs($doc), OCMD_e_AllOff);
context_setocdrawmode($one, Context_e_VisibleOC);
echo 'ocmd: ', var_export(ocmd_iscurrentlyvisible($ocmd, $one), true);
context_setocdrawmode($one, Context_e_AllOC);
echo ' ', var_export(ocmd_iscurrentlyvisible($ocmd, $borrower), true);
context_setocdrawmode($one, Context_e_NoOC);
echo ' ', var_export(ocmd_iscurrentlyvisible($ocmd, $internal), true), "\n";

// Storing a handle: refused in a context that owns one; a borrowing or
// empty context takes it and borrows it.
attempt('set into an owner', function () use ($two, $raw) { context_mp_obj_set($two, $raw); });
$view = new_context(context_mp_obj_get($two));
context_mp_obj_set($view, $raw);
echo 'set into a borrower: ', $states($view), "\n";
// Destroying a borrower empties it only; the owner goes on.
context_destroy($borrower);
echo 'borrower destroyed: valid ', var_export(context_isvalid($borrower), true), ', owner ', $states($one), "\n";
// Releasing borrowers releases nothing.
$count = live();
unset($borrower, $internal, $view);
echo 'borrowers released: ', $count - live(), " contexts gone\n";
// Destroying an owner releases its core context once; the released
// resource releases nothing more.
context_destroy($one);
echo 'owner destroyed: ', $count - live(), ' gone, valid ', var_export(context_isvalid($one), true), "\n";
attempt('state of an empty context', function () use ($one, $a) { context_getstate($one, $a); });
attempt('destroyed again', function () use ($one) { context_destroy($one); });
attempt('an empty context takes a handle', function () use ($one, $two) { context_mp_obj_set($one, context_mp_obj_get($two)); });
echo 'it borrows: ', $states($one), "\n";
unset($one);
echo 'released: ', $count - live(), " gone\n";
// A context whose core context another released answers core errors.
$dangling = new_context($raw);
attempt('dangling', function () use ($dangling, $a) { context_getstate($dangling, $a); });
unset($two);
echo 'all released: ', live() - $before, " left\n";
// A group of another document.
$other = new_pdfdoc();
$g = group_create($other, "X");
$theirs = new_context(pdfdoc_getocgconfig($other));
attempt('another document', function () use ($theirs, $a) { context_getstate($theirs, $a); });
// A createinternal object goes with its resource once, whatever its flag says.
$internal = context_createinternal(context_gethandleinternal($theirs));
swig_VelmoraPHP_alter_newobject($internal, 1);
$count = live();
unset($internal);
echo 'createinternal released: ', $count - live(), ' gone, the owner still reads ', var_export(context_getstate($theirs, $g), true), "\n";
--EXPECT--
made: 2 contexts, owning resources 11, states 110 110
independent: 010 111
radio: 011 101 001
_p_QVX_OCGContext _p_ptrdiff_t, new contexts: 0, createinternal owns its object: 0
borrowers: 011 011 011
reset off: 000, reset on: 111
modes: 0 true -> 2 false -> 7
ocmd: false true false
set into an owner: the context owns its core context; a handle can be set only into a borrowing or empty context (-3)
set into a borrower: 111
borrower destroyed: valid false, owner 111
borrowers released: 0 contexts gone
owner destroyed: 1 gone, valid false
state of an empty context: QVX_OCGContextGetState: null optional-content context (-3)
destroyed again: done
an empty context takes a handle: done
it borrows: 001
released: 1 gone
dangling: QVX_OCGContextGetState: invalid optional-content context handle: it was destroyed, or the value is no context (-3)
all released: 0 left
another document: QVX_OCGContextGetState: the object is not of the optional-content context's document (-3)
createinternal released: 0 gone, the owner still reads true
