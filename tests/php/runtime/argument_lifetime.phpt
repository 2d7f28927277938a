--TEST--
an object argument whose last script reference goes while a later argument converts stays alive for the call
--FILE--
<?php
// Script code runs in the middle of an argument's conversion: a __toString,
// the error handler of the conversion's notice, or the destructor of an
// object whose only reference the conversion destroys. It drops the last
// script reference to an earlier argument.
$drop = null;
$mode = null;
function drop($who) {
    global $drop, $mode;
    if ($mode !== $who || !$drop) return;
    $f = $drop;
    $drop = null;
    $f();
}
class Evil { function __toString() { drop('__toString'); return "a long enough payload string"; } }
class Dropper { function __destruct() { drop('destructor'); } }
set_error_handler(function () { drop('error handler'); return true; });

// The argument that runs the script code as it converts to text or to a number.
function trigger($kind, $text) {
    global $mode;
    $mode = $kind;
    if ($kind === '__toString') return new Evil;
    if ($kind === 'error handler') return $text ? array(1) : new stdClass;
    return array(new Dropper);
}
function wrap($resource) {
    $o = new stdClass;
    $o->_cPtr = $resource;
    return $o;
}
$all = array('__toString', 'error handler', 'destructor');
$numeric = array('error handler', 'destructor');

echo "-- the object of a method\n";
foreach ($all as $kind) {
    $o = wrap(new_vectorstring());
    $drop = function () use ($o) { $o->_cPtr = null; };
    var_dump(vectorstring_push($o, trigger($kind, true)));
    printf("vectorstring_push with a %s: done, %s\n", $kind, $drop ? "never dropped" : "dropped");
}
foreach ($numeric as $kind) {
    $o = wrap(new_rect(0.0, 0.0, 1.0, 1.0));
    $drop = function () use ($o) { $o->_cPtr = null; };
    var_dump(rect_setx1($o, trigger($kind, false)));
    printf("rect_setx1 with a %s: done, %s\n", $kind, $drop ? "never dropped" : "dropped");
}

echo "-- a director: alive until its hook has run and the call is over\n";
class Hooks {
    function CreateTileProc($channel) { echo "hook: $channel\n"; }
    function __destruct() { echo "hooks gone\n"; }
}
foreach ($all as $kind) {
    echo "with a $kind\n";
    $o = wrap(new_callback(new Hooks));
    $drop = function () use ($o) { $o->_cPtr = null; echo "dropped\n"; };
    callback_staticcreatetileproc($o, trigger($kind, true), 1, 2, 3, 4, 5, 6, true, true, 7, false, 1, 2, 3, 4, 5, 6);
    echo "after the call\n";
}

echo "-- a borrowed element whose storage moves: the call reaches it where it is\n";
foreach ($numeric as $kind) {
    $v = new_vectorquadpoint(1);
    $p = quadpoint_p1_get(vectorquadpoint_get($v, 0));
    $drop = function () use ($v) {
        vectorquadpoint_reserve($v, 1000);
        vectorquadpoint_push($v, new_quadpoint());
    };
    qvx_point_x_set($p, trigger($kind, false));
    printf("qvx_point_x_set with a %s: x is %.1f, the vector's first corner %.1f\n", $kind, qvx_point_x_get($p),
        qvx_point_x_get(quadpoint_p1_get(vectorquadpoint_get($v, 0))));
}
foreach ($all as $kind) {
    $set = new_objset();
    $v = new_vectorobj();
    vectorobj_push($v, objset_createdict($set));
    $element = vectorobj_get($v, 0);
    $drop = function () use ($v, $set) {
        vectorobj_reserve($v, 1000);
        vectorobj_push($v, objset_createdict($set));
    };
    obj_putname($element, trigger($kind, true), "value");
    printf("obj_putname with a %s: %d entry, %d in the vector's first\n", $kind, obj_size($element),
        obj_size(vectorobj_get($v, 0)));
}
--EXPECT--
-- the object of a method
NULL
vectorstring_push with a __toString: done, dropped
NULL
vectorstring_push with a error handler: done, dropped
NULL
vectorstring_push with a destructor: done, dropped
NULL
rect_setx1 with a error handler: done, dropped
NULL
rect_setx1 with a destructor: done, dropped
-- a director: alive until its hook has run and the call is over
with a __toString
dropped
hook: a long enough payload string
hooks gone
after the call
with a error handler
dropped
hook: Array
hooks gone
after the call
with a destructor
dropped
hook: Array
hooks gone
after the call
-- a borrowed element whose storage moves: the call reaches it where it is
qvx_point_x_set with a error handler: x is 1.0, the vector's first corner 1.0
qvx_point_x_set with a destructor: x is 1.0, the vector's first corner 1.0
obj_putname with a __toString: 1 entry, 1 in the vector's first
obj_putname with a error handler: 1 entry, 1 in the vector's first
obj_putname with a destructor: 1 entry, 1 in the vector's first
