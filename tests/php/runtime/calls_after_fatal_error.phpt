--TEST--
after a module fatal error ends the script, shutdown functions still call the module; a fatal error there ends that one
--FILE--
<?php
class Hooks {
    function RenderBeginEventProc() { echo "hook ran\n"; }
}
register_shutdown_function(function () {
    $r = new_rect(1.0, 2.0, 3.0, 4.0);
    echo "shutdown: ", rect_gety1($r), " ", rect_width($r), "\n";
    var_dump(callback_staticrenderbegineventproc(new_callback(new Hooks)));
    $v = new_vectorstring();
    vectorstring_push($v, 0.5);
    echo "text: ", vectorstring_get($v, 0), "\n";
});
register_shutdown_function(function () {
    echo "second shutdown\n";
    rect_getx1(null);
    echo "not reached\n";
});
echo "before\n";
rect_getx1(null);
echo "not reached either\n";
--EXPECTF--
before

Fatal error: this pointer is NULL in %s on line %d
shutdown: 2 2
hook ran
NULL
text: 0.5
second shutdown

Fatal error: this pointer is NULL in %s on line %d
