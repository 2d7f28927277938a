--TEST--
a fatal error in a script method the engine called ends the script
--HOST_ONLY--
the engine stand-in's calls into script code (velmora_test_call_method)
--INI--
velmora_host.test=1
--FILE--
<?php
class Hooks {
    function fail() {
        echo "in the method\n";
        trigger_error("the method gave up", E_USER_ERROR);
        echo "not reached in the method\n";
    }
}
register_shutdown_function(function () {
    // php's own fatal error leaves the engine usable for shutdown functions.
    printf("shutdown: %.0f\n", rect_width(new_rect(0.0, 0.0, 5.0, 1.0)));
});
velmora_test_call_method(new Hooks, 'fail');
echo "not reached\n";
--EXPECTF--
in the method

Fatal error: the method gave up in %s on line 5
shutdown: 5
